// Running CalculiX on a deck and reading its answer.
//
// run_ccx writes the deck as leg.inp into a fresh temporary folder, runs `ccx -i leg`
// there (its console output goes to ccx.log beside it) in a process group of its own,
// and reads the displacements of the axle and of the spring end from leg.dat. Either
// the whole answer comes back, or none of it with a status and a one-line message:
// the binary is missing or cannot be run, ccx failed, it did not converge, it ran
// longer than the time limit (then its whole process group is killed), or its .dat
// file lacks the displacements at the full load. The folder is removed afterwards,
// unless it is to be kept.
//
// A stop signal (Ctrl-C: SIGINT; SIGTERM, SIGHUP, SIGQUIT) that comes while ccx runs
// kills ccx's group and removes the folder first, then takes its usual effect.
//
// ccx runs with OMP_NUM_THREADS=1 unless the caller's environment sets it.
#pragma once

#include <cstdint>
#include <string>

#include "check/ccx_results.h"

namespace vimtak::check {

inline constexpr double kDefaultCcxTimeoutSeconds = 300;

struct CcxSettings {
  std::string binary;  // a path; empty: `ccx` found on the PATH
  double timeout_seconds = kDefaultCcxTimeoutSeconds;
  bool keep = false;  // keep the temporary folder
  int axle_node = 0, spring_end_node = 0;
};

enum class CcxStatus : std::uint8_t {
  Solved,
  MissingBinary,  // not on the PATH, not there, not executable, or exec failed
  Failed,         // ccx ended with a non-zero status or by a signal
  NotConverged,   // ccx gave up on the iterations, or stopped short of the full load
  TimedOut,       // ran longer than the time limit; killed
  NoAnswer,       // ended well, but leg.dat lacks the displacements
  NoFolder,       // the temporary folder or the deck could not be written
  Interrupted,    // a stop signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) came while ccx ran
};

struct CcxOutcome {
  CcxStatus status = CcxStatus::Failed;
  std::string message;  // what went wrong (empty when solved)
  DatAnswer answer;     // only when solved
  std::string folder;   // the kept folder, when kept
};

CcxOutcome run_ccx(const std::string& deck, const CcxSettings& settings);

// The PATH search: the first executable regular file `name` in the folders of `path`
// (an empty entry is the current folder); empty when there is none.
std::string find_on_path(const std::string& name, const char* path);

}  // namespace vimtak::check
