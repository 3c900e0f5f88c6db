/*
 * Finds the `$ ` examples in a document's code blocks, runs them in a folder of their own and puts
 * new output back in the document's form. FindShellExamples passes the lines through one
 * BlockReader, which carries the block state from line to line and so must see them in order from
 * the first. The positions it records index those same lines, so WithOutputs must be given them
 * unchanged. Shown and printed output both lose their trailing blank lines, which lets callers
 * compare them directly.
 */
#include "documents/shell_examples.h"

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace documents {
namespace {

constexpr std::string_view kPrompt = "$ ";
constexpr std::string_view kIndent = "    ";

// The roff escapes a shell line needs in a manual page, and the characters they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kRoffEscapes = {{
    {"\\e", "\\"},
    {"\\-", "-"},
    {"\\(aq", "'"},
    {"\\(ga", "`"},
    {"\\(ti", "~"},
    {"\\(ha", "^"},
}};

std::string DecodeRoff(const std::string& line) {
  std::string text;
  // A leading \& only keeps roff from reading the line as a request, so it is no part of the text.
  std::size_t at = line.rfind("\\&", 0) == 0 ? 2 : 0;
  while (at < line.size()) {
    bool decoded = false;
    for (const auto& [escape, character] : kRoffEscapes) {
      if (line.compare(at, escape.size(), escape) == 0) {
        text += character;
        at += escape.size();
        decoded = true;
        break;
      }
    }
    // An escape that is not in the table passes through unchanged, one character at a time.
    if (!decoded) text += line[at++];
  }
  return text;
}

// Works from the source characters, never from what it has added, so the backslash of an inserted
// escape is not escaped again: `a-b \d` becomes `a\-b \ed`.
std::string EncodeRoff(const std::string& text) {
  std::string line = text.rfind('.', 0) == 0 || text.rfind('\'', 0) == 0 ? "\\&" : "";
  for (const char c : text) {
    bool encoded = false;
    for (const auto& [escape, character] : kRoffEscapes) {
      if (character.size() == 1 && character[0] == c) {
        line += escape;
        encoded = true;
        break;
      }
    }
    if (!encoded) line += c;
  }
  return line;
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// One line of a document as a code block shows it; false where the line is no part of one
// (and ends the block it follows).
class BlockReader {
 public:
  explicit BlockReader(Format format) : format_(format) {}

  // What the current block puts before each line (a Markdown block's four blanks).
  std::string_view Indent() const {
    return format_ == Format::kMarkdown && !fenced_ ? kIndent : std::string_view();
  }

  bool Read(const std::string& line, std::string* text) {
    if (format_ == Format::kManPage) return ReadManPage(line, text);
    return ReadMarkdown(line, text);
  }

 private:
  bool ReadManPage(const std::string& line, std::string* text) {
    if (line.rfind(".nf", 0) == 0) {
      in_block_ = true;
      return false;
    }
    // Falls through to the next test, which returns false for this line too.
    if (line.rfind(".fi", 0) == 0) in_block_ = false;
    // Any request inside the block ends an example's output as well.
    if (!in_block_ || line.rfind('.', 0) == 0 || line.rfind('\'', 0) == 0) return false;
    *text = DecodeRoff(line);
    return true;
  }

  bool ReadMarkdown(const std::string& line, std::string* text) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent != std::string::npos && line.compare(indent, 3, "```") == 0) {
      fenced_ = !fenced_;
      return false;
    }
    // Tested before the indent, so leading blanks inside a fence stay part of the text.
    if (fenced_) {
      *text = line;
      return true;
    }
    // A blank line counts as block text even without the indent; otherwise it would cut an output
    // in two.
    if (IsBlank(line)) {
      *text = "";
      return true;
    }
    if (line.rfind(kIndent, 0) != 0) return false;
    *text = line.substr(kIndent.size());
    return true;
  }

  Format format_;
  bool in_block_ = false;
  bool fenced_ = false;
};

void DropTrailingBlanks(std::vector<std::string>* lines) {
  while (!lines->empty() && IsBlank(lines->back())) lines->pop_back();
}

}  // namespace

std::vector<ShellExample> FindShellExamples(const std::vector<std::string>& lines, Format format) {
  std::vector<ShellExample> examples;
  BlockReader reader(format);
  bool open = false;  // the last example still takes output lines
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text;
    const bool in_block = reader.Read(lines[i], &text);
    if (in_block && text.rfind(kPrompt, 0) == 0) {
      ShellExample example;
      example.line = i;
      example.command = text.substr(kPrompt.size());
      // One past the last line to replace; equal to the line after the prompt while no output is
      // shown.
      example.output_end = i + 1;
      example.indent = reader.Indent();
      examples.push_back(example);
      open = true;
    } else if (in_block && open) {
      examples.back().output.push_back(text);
      // Blank lines move the end only once text follows them. With the prompt at 0, "old" at 1 and
      // a blank at 2, the end stays 2 and the blank survives a refresh.
      if (!IsBlank(text)) examples.back().output_end = i + 1;
    } else {
      open = false;
    }
  }
  for (ShellExample& example : examples) DropTrailingBlanks(&example.output);
  return examples;
}

ExampleFolder::ExampleFolder(const std::string& build_dir) {
  // The link and PATH need the build's full path: the examples run in another folder.
  char* full_path = realpath(build_dir.c_str(), nullptr);
  if (full_path == nullptr) throw std::runtime_error("no build at " + build_dir);
  build_dir_ = full_path;
  // realpath allocated this buffer because it was given a null one.
  free(full_path);
  if (folder_.Path().empty() || symlink(build_dir_.c_str(), folder_.Path("build").c_str()) != 0)
    throw std::runtime_error("no folder with a link to the build");
}

std::vector<std::string> ExampleFolder::Run(const std::string& command) const {
  // The temporary stream closes at the end of this statement, so the script is complete before
  // bash reads it. Going through a file also spares the command a second round of quoting.
  std::ofstream(folder_.Path(".example.sh")) << command << "\n";
  // Locale and terminal are fixed so that the output does not vary with the caller's settings. The
  // build comes first in PATH, input is empty, and error output is merged in where it occurs.
  const std::string shell = "cd '" + folder_.Path() +
                            "' && env -u LANG -u LANGUAGE LC_ALL=C.UTF-8 TERM=dumb PATH='" +
                            build_dir_ + "':\"$PATH\" bash .example.sh </dev/null 2>&1";
  std::string output;
  FILE* pipe = popen(shell.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot start the shell");
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);

  std::vector<std::string> lines;
  // A last line without a newline still counts. "a\r\nb\n\n\nc\n\n" gives a, b, two blanks and c,
  // once the trailing blank is dropped.
  for (std::size_t start = 0; start < output.size();) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  DropTrailingBlanks(&lines);
  return lines;
}

std::vector<std::string> WithOutputs(const std::vector<std::string>& lines, Format format,
                                     const std::vector<ShellExample>& examples,
                                     const std::vector<std::vector<std::string>>& outputs) {
  std::vector<std::string> result;
  std::size_t next = 0;  // the first line not yet copied
  for (std::size_t e = 0; e < examples.size(); ++e) {
    result.insert(result.end(), lines.begin() + next, lines.begin() + examples[e].line + 1);
    for (const std::string& text : outputs[e]) {
      if (format == Format::kManPage)
        result.push_back(EncodeRoff(text));
      else
        result.push_back(text.empty() ? "" : examples[e].indent + text);
    }
    next = examples[e].output_end;
  }
  result.insert(result.end(), lines.begin() + next, lines.end());
  return result;
}

Format FormatOf(const std::string& path) {
  return path.size() > 3 && path.compare(path.size() - 3, 3, ".md") == 0 ? Format::kMarkdown
                                                                         : Format::kManPage;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

}  // namespace documents
