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
  // Every file is written completely before the first is put in place; the ones not
  // committed when a step fails take their temporary files with them.
  std::vector<std::unique_ptr<ReplacedFile>> written;
  for (const OutputFile& file : files) {
    auto out = std::make_unique<ReplacedFile>(file.path);
    int error = out->open();
    if (error == 0) error = out->write(file.bytes);
    if (error != 0) return file.path + ": " + std::strerror(error);
    written.push_back(std::move(out));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const int error = written[i]->commit(); error != 0)
      return files[i].path + ": " + std::strerror(error);
  }
  return {};
}

}  // namespace vimtak::check
