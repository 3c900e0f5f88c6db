// The shell examples of a document: each `$ command` line of a code block, with the output
// shown under it. They are run against a build and compared with what it prints, or
// rewritten with what it prints.
#pragma once

#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace documents {

enum class Format { kMarkdown, kManPage };

struct ShellExample {
  std::size_t line = 0;  // of the `$ ` line, counted from 0
  std::string command;
  std::vector<std::string> output;  // without the blank lines at its end
  std::size_t output_end = 0;       // the line after the last line of `output`
  std::string indent;               // before each line of the block in the document
};

// Markdown: code blocks indented by four spaces, and fenced ones. Manual page: the .nf
// blocks, with the roff escapes of a command line decoded. An example's output runs to the
// next `$ ` line or the end of its block.
std::vector<ShellExample> FindShellExamples(const std::vector<std::string>& lines, Format format);

// A new empty folder whose `build` links to the build, removed at the end, where a
// document's examples run one after the other (as a reader types them), so that one can
// use a file another wrote.
class ExampleFolder {
 public:
  explicit ExampleFolder(const std::string& build_dir);

  // Runs `command` with bash here, with the build first on PATH, in the C.UTF-8 locale and
  // on no terminal; standard error goes with standard output. Its lines, CR LF as LF,
  // without the blank lines at the end.
  std::vector<std::string> Run(const std::string& command) const;

 private:
  std::string build_dir_;
  testing_support::ScratchFolder folder_{"documents"};
};

// The document with each example's shown output replaced by `outputs` (one per example).
std::vector<std::string> WithOutputs(const std::vector<std::string>& lines, Format format,
                                     const std::vector<ShellExample>& examples,
                                     const std::vector<std::vector<std::string>>& outputs);

// The document's format by its name (.md or a manual page), and its lines.
Format FormatOf(const std::string& path);
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace documents
