// The command line and the whole run of vimtak-check:
//
//   vimtak-check [--json[=FILE]] [--svg FILE] [--deck FILE.inp] [--ccx [--ccx-binary FILE]
//                [--ccx-timeout S] [--keep]] [NAME=VALUE ...] [< ANSWERS]
//
// The answers come from NAME=VALUE arguments (all nine) or, without any, from
// standard input in the dialog's form. The table goes to standard output; --json
// writes the JSON document instead of it (--json=FILE: into FILE, beside the table).
// --deck writes the design as a CalculiX deck at the method's load; --ccx solves that
// deck with ccx (calculix_check.h) and adds its column and JSON group.
// Statuses (tool/exit_status.h): 0 done, 1 the design stops vimtak with a run-time
// error (its code named in words) or a file or standard output cannot be written, 2 a
// wrong command line or bad input (the answer named), 3 --ccx got no answer from ccx
// (the reason in one line). No file is written on status 1, 2 or 3.
#pragma once

#include <string_view>
#include <vector>

namespace vimtak::check {

// `arguments` without the program name.
int run_check_program(const std::vector<std::string_view>& arguments);

}  // namespace vimtak::check
