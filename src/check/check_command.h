// The command line and the whole run of vimtak-check:
//
//   vimtak-check [--json[=FILE]] [NAME=VALUE ...] [< ANSWERS]
//
// The answers come from NAME=VALUE arguments (all nine) or, without any, from
// standard input in the dialog's form. The table goes to standard output; --json
// writes the JSON document instead of it (--json=FILE: into FILE, beside the table).
// Statuses: 0 done, 1 the
// design stops vimtak with a run-time error (its code named in words), 2 a wrong
// command line or bad input (the answer named). Nothing is written on status 1 or 2.
#pragma once

#include <string_view>
#include <vector>

namespace vimtak::check {

// `arguments` without the program name.
int run_check_program(const std::vector<std::string_view>& arguments);

}  // namespace vimtak::check
