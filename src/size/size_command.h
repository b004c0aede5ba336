// vimtak-size's command line: the aircraft's answers and the stock in, the lightest
// design that holds out (size_output.h), with its files.
//
// Exit status 0 when the search is done, whether a design holds or none does; 2 for a
// wrong command line or a bad answer, with nothing written; 1 when a file cannot be
// written (tool/exit_status.h).
#pragma once

#include <string_view>
#include <vector>

namespace vimtak::size {

int run_size_program(const std::vector<std::string_view>& arguments);

}  // namespace vimtak::size
