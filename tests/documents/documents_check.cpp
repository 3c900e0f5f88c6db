// The documents stay true: every shell example of the README and of the manual page prints,
// run against this build, the output shown under it. `make docs-refresh` rewrites the shown
// output where the program has changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/shell_examples.h"

namespace {

using documents::FindShellExamples;
using documents::Format;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

struct ExtractionCase {
  const char* name;
  Format format;
  std::vector<std::string> document;
  std::vector<std::string> commands;
  std::vector<std::vector<std::string>> outputs;
};

// What counts as an example and as its output: the faults here would make the check pass
// with examples unread, or fail on text that is no output.
TEST(ShellExamples, CommandsAndTheirOutputsAreFoundInCodeBlocksOnly) {
  const ExtractionCase cases[] = {
      {"indented block: outputs end at the next prompt, inner blank lines kept",
       Format::kMarkdown,
       {"Text $ not code", "", "    $ one", "    a", "", "    b", "", "    $ two", "",
        "After the block.", "    $ three"},
       {"one", "two", "three"},
       {{"a", "", "b"}, {}, {}}},
      {"a paragraph ends the block",
       Format::kMarkdown,
       {"    $ one", "    a", "not code", "    b"},
       {"one"},
       {{"a"}}},
      {"fenced block, no indent",
       Format::kMarkdown,
       {"```", "$ one", "  a", "```", "$ not code"},
       {"one"},
       {{"  a"}}},
      {"manual page: .nf blocks only, escapes decoded",
       Format::kManPage,
       {"$ not code", ".nf", "$ printf \\(aq1\\en\\(aq | newton\\-calc", "\\&.dot", "\\e$x", ".fi",
        "$ not code"},
       {"printf '1\\n' | newton-calc"},
       {{".dot", "\\$x"}}},
      {"manual page: a request ends the output",
       Format::kManPage,
       {".nf", "$ one", "a", ".RE", "b", ".fi"},
       {"one"},
       {{"a"}}},
  };
  for (const ExtractionCase& c : cases) {
    const auto examples = FindShellExamples(c.document, c.format);
    std::vector<std::string> commands;
    std::vector<std::vector<std::string>> outputs;
    for (const auto& example : examples) {
      commands.push_back(example.command);
      outputs.push_back(example.output);
    }
    EXPECT_EQ(commands, c.commands) << c.name;
    EXPECT_EQ(outputs, c.outputs) << c.name;
  }
}

// A refresh writes the output back in the document's own form and leaves the rest as it is.
TEST(ShellExamples, NewOutputsAreWrittenInTheDocumentsForm) {
  const std::vector<std::string> markdown = {"    $ one", "    old", "", "    $ two", "", "end"};
  EXPECT_EQ(Joined(documents::WithOutputs(markdown, Format::kMarkdown,
                                          FindShellExamples(markdown, Format::kMarkdown),
                                          {{"new", "", "lines"}, {"x"}})),
            Joined({"    $ one", "    new", "", "    lines", "", "    $ two", "    x", "", "end"}));
  const std::vector<std::string> manual = {".nf", "$ one", "old", ".fi"};
  EXPECT_EQ(Joined(documents::WithOutputs(manual, Format::kManPage,
                                          FindShellExamples(manual, Format::kManPage),
                                          {{".x", "a-b 'c' \\d"}})),
            Joined({".nf", "$ one", "\\&.x", "a\\-b \\(aqc\\(aq \\ed", ".fi"}));
}

// The examples of a document share one folder, in which the build is at build/ and on PATH.
TEST(ShellExamples, RunInOneFolderWithTheBuildAndLinesAsShown) {
  const documents::ExampleFolder folder(NEWTON_BUILD_DIR);
  EXPECT_EQ(
      folder.Run("printf 'a\\r\\nb\\n\\n\\nc\\n\\n' > out.txt; ls build/newton-calc; "
                 "command -v newton-calc; echo err >&2"),
      (std::vector<std::string>{"build/newton-calc", NEWTON_BUILD_DIR "/newton-calc", "err"}));
  EXPECT_EQ(folder.Run("cat out.txt"), (std::vector<std::string>{"a", "b", "", "", "c"}));
}

class Documents : public ::testing::TestWithParam<const char*> {};

TEST_P(Documents, EveryShellExamplePrintsTheOutputShown) {
  const std::string path = std::string(NEWTON_SOURCE_DIR "/") + GetParam();
  const auto examples = FindShellExamples(documents::ReadLines(path), documents::FormatOf(path));
  ASSERT_FALSE(examples.empty()) << "no `$ ` example found in " << path;
  const documents::ExampleFolder folder(NEWTON_BUILD_DIR);
  for (const auto& example : examples) {
    EXPECT_EQ(Joined(folder.Run(example.command)), Joined(example.output))
        << GetParam() << ":" << example.line + 1 << ": $ " << example.command
        << "\n(make docs-refresh rewrites the shown output from the build)";
  }
}

INSTANTIATE_TEST_SUITE_P(ReadmeAndManualPage, Documents,
                         ::testing::Values("README.md", "newton-calc.1"));

}  // namespace
