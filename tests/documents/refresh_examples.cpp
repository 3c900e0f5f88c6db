// make docs-refresh: rewrites the output shown under each shell example of the documents
// with what the build prints.
//   refresh_document_examples BUILD-DIR DOCUMENT...
#include <fstream>
#include <iostream>

#include "documents/shell_examples.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: refresh_document_examples BUILD-DIR DOCUMENT...\n";
    return 2;
  }
  const std::string build_dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    const documents::Format format = documents::FormatOf(path);
    const std::vector<std::string> lines = documents::ReadLines(path);
    const auto examples = documents::FindShellExamples(lines, format);
    std::vector<std::vector<std::string>> outputs;
    std::size_t changed = 0;
    // One folder serves the whole document, so an example can read files that an earlier one
    // wrote, and the next document starts with a folder of its own.
    const documents::ExampleFolder folder(build_dir);
    for (const auto& example : examples) {
      outputs.push_back(folder.Run(example.command));
      if (outputs.back() != example.output) ++changed;
    }
    // Opening the file empties it, so this has to come after the lines are read and every example
    // has run. If Run throws, the document still has its old text.
    std::ofstream file(path);
    for (const std::string& line : documents::WithOutputs(lines, format, examples, outputs))
      file << line << "\n";
    std::cout << path << ": " << examples.size() << " examples, " << changed << " refreshed\n";
  }
  return 0;
}
