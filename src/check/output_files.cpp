/*
 * Hands bytes to the core writers and turns the first error number of a file set into a sentence
 * with its path.
 */
#include "check/output_files.h"

#include <cstring>
#include <memory>

#include "core/descriptor_io.h"
#include "core/replaced_file.h"

namespace vimtak::check {

int write_text(int fd, const std::string& text) {
  return write_all(fd, text.data(), text.size());
}

std::string write_output_files(const std::vector<OutputFile>& files) {
  // Every file written to its temporary first; only then is any target replaced.
  std::vector<std::unique_ptr<ReplacedFile>> written;
  for (const OutputFile& file : files) {
    // Kept in the order of `files`, so that index i below pairs each open temporary with its path.
    written.push_back(std::make_unique<ReplacedFile>(file.path));
    ReplacedFile& out = *written.back();
    int error = out.open();
    if (error == 0) error = out.write(file.bytes);
    if (error != 0) return "cannot write " + file.path + ": " + std::strerror(error);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Reached only once every write has succeeded; commits follow the order of `files` and stop at
    // the first error. An empty list returns "".
    const int error = written[i]->commit();
    if (error != 0) return "cannot write " + files[i].path + ": " + std::strerror(error);
  }
  return {};
}

}  // namespace vimtak::check
