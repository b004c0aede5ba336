// Writing the check's output: text to a descriptor, and files that appear whole or
// not at all.
#pragma once

#include <string>
#include <vector>

namespace vimtak::check {

// Writes the whole text to `fd` (write_all); returns 0 or the error number.
int write_text(int fd, const std::string& text);

struct OutputFile {
  std::string path;
  std::string bytes;
};

// Writes every file as a ReplacedFile (core/replaced_file.h): all are written to their
// temporary files first, then each is renamed over its target, so that a file that
// cannot be written leaves every target as it was. Returns "" or a sentence naming
// the file and the error.
std::string write_output_files(const std::vector<OutputFile>& files);

}  // namespace vimtak::check
