// Running the real vimtak-check as a user would: in a fresh temporary directory, with
// given bytes on standard input, capturing both output streams, the exit status and
// the files the directory holds afterwards (hidden ones included).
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

// What the user's shell may have set up around the run.
struct CheckSurroundings {
  // A file-size limit in bytes, as `ulimit -f` sets one, with SIGXFSZ at its default
  // disposition; none when 0.
  unsigned long file_size_limit = 0;
  // Standard output opened on this path (/dev/full) instead of captured; `out` then
  // stays empty.
  std::string standard_output;
};

CheckOutcome run_check_binary(const std::vector<std::string>& arguments,
                              const std::string& input = "",
                              const CheckSurroundings& surroundings = {});

}  // namespace vimtak::check::testing
