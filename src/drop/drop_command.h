// The command line and the whole run of vimtak-drop:
//
//   vimtak-drop [NAME=VALUE ...] [--curve exact|method] [--case limit|reserve|ultimate]
//               [--height MM] [--lift L] [--damping Z] [--wheel-mass KG]
//               [--json[=FILE]] [--svg FILE] [--csv FILE] [< ANSWERS]
//
// The answers come from NAME=VALUE arguments (all nine, and the own leg's and
// material's inputs as in vimtak-check) or, without any, from standard input in the
// dialog's form. The table goes to standard output; --json writes the JSON document
// instead of it (--json=FILE: into FILE, beside the table); --csv writes the time
// history, --svg the picture.
// Statuses (tool/exit_status.h): 0 done; 1 the design stops vimtak with a run-time
// error, the drop has no answer (the spring's curve ends first) or a file or standard
// output cannot be written; 2 a wrong command line or bad input (the option or answer
// named). No file is written unless the status is 0.
#pragma once

#include <string_view>
#include <vector>

namespace vimtak::drop {

// `arguments` without the program name.
int run_drop_program(const std::vector<std::string_view>& arguments);

}  // namespace vimtak::drop
