// How a tool speaks to its user: one prefix, one format, one stream each.
//
// `say_error` writes "PROGRAM: MESSAGE\n" to standard error, PROGRAM being the name the
// tool gave `start_tool` (tool/tool_start.h). `write_output` writes the tool's result to
// standard output whole, through write_all; a write that fails (a full disk, a closed
// pipe, a file-size limit) is a Failed outcome with the system's words, which the tool
// reports and ends with status 1. Nothing goes through stdio or iostreams, so nothing
// is buffered away from the exit status.
#pragma once

#include <string_view>

#include "tool/outcome.h"

namespace vimtak::tool {

// The tool's name as it prefixes its messages ("vimtak-check").
std::string_view program_name();
void set_program_name(std::string_view name);

// "PROGRAM: MESSAGE\n" on standard error. A failed write to standard error is ignored:
// the exit status still says it.
void say_error(std::string_view message);

// A message on standard error without the prefix (usage lines, progress).
void say_plain(std::string_view text);

// The text on standard output, whole.
Outcome write_output(std::string_view text);

// Says the outcome's message (unless it is a success) and returns the exit status for it.
int finish(const Outcome& outcome);

}  // namespace vimtak::tool
