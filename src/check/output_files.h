// Writing the check's output: text to a descriptor, and files that appear whole or
// not at all.
#pragma once

#include <string>
#include <vector>

namespace vimtak::check {

// Writes the whole text to `fd`; returns 0 or the error number.
int write_text(int fd, const std::string& text);

struct OutputFile {
  std::string path;
  std::string bytes;
};

// Writes every file (a temporary file in its folder, then renamed over it), or none:
// after a failure no target has changed. Returns "" or a sentence naming the file.
std::string write_output_files(const std::vector<OutputFile>& files);

}  // namespace vimtak::check
