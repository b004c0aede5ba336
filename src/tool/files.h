// The tools' files: one way to read a file whole, one way to replace files.
//
// `read_file` reads every byte of a file (a read interrupted by a signal is repeated);
// a file that cannot be opened or read is a Failed outcome "cannot read PATH: REASON".
//
// `replace_files` writes each file as a ReplacedFile (core/replaced_file.h): every file
// goes whole to its temporary file beside its target first, then each is renamed over
// its target, so that a file that cannot be written leaves every target as it was and
// no temporary file behind (also when a stop signal ends the tool meanwhile: see
// tool/tool_start.h). "-" is standard output. A failure is a Failed outcome
// "cannot write PATH: REASON".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tool/outcome.h"

namespace vimtak::tool {

Result<std::string> read_file(const std::string& path);

struct FileContents {
  std::string path;
  std::string bytes;
};

Outcome replace_files(std::span<const FileContents> files);
Outcome replace_file(const std::string& path, std::string_view bytes);

}  // namespace vimtak::tool
