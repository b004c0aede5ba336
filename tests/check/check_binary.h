// Running the real vimtak-check as a user would: in a fresh temporary directory, with
// given bytes on standard input, capturing both output streams, the exit status and
// the files the directory holds afterwards.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vimtak::check::testing {

struct CheckOutcome {
  int status = -1;  // exit status; -1 when killed
  std::string out, err;
  std::map<std::string, std::string> files;  // the plain files of the directory afterwards
};

CheckOutcome run_check_binary(const std::vector<std::string>& arguments,
                              const std::string& input = "");

}  // namespace vimtak::check::testing
