// The tools' files: one way to read a file whole, one way to replace files.
//
// `read_file` reads every byte of a file (a read interrupted by a signal is repeated);
// a file that cannot be opened or read is a Failed outcome "cannot read PATH: REASON",
// or "cannot read NAMED: REASON" when the caller names the file in its own words
// ("the report 'vimtak.out'").
//
// `replace_files` writes each file as a ReplacedFile (core/replaced_file.h): every file
// goes whole to its temporary file beside its target first, then each is renamed over
// its target, so that a file that cannot be written leaves every target as it was and
// no temporary file behind (also when a stop signal ends the tool meanwhile: see
// tool/tool_start.h). "-" is standard output. A failure is a Failed outcome
// "cannot write PATH: REASON" (NAMED in place of PATH when the file is named).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tool/outcome.h"

namespace vimtak::tool {

Result<std::string> read_file(const std::string& path, std::string_view named = {});

struct FileContents {
  std::string path;
  std::string bytes;
  std::string named = {};  // the file in the caller's words, for a message; path if empty
};

Outcome replace_files(std::span<const FileContents> files);
Outcome replace_file(const std::string& path, std::string_view bytes, std::string_view named = {});

}  // namespace vimtak::tool
