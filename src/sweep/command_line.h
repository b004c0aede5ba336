// The command line of vimtak-sweep:
//
//   vimtak-sweep [-j N] [-o FILE] [--max N] [--shard K/N] DESIGNS.csv
//   vimtak-sweep --resume RESULTS [-j N] [--max N] [--shard K/N] DESIGNS.csv
//   vimtak-sweep --merge OUT FILE...
//   vimtak-sweep --help | --version
//
// -j N (also -jN, --jobs N, --jobs=N): N worker processes, 1 or more; default all the
// cores the process may run on. -o FILE: the result file, "-" for standard output;
// default DESIGNS.results.csv beside DESIGNS.csv (a name without ".csv" gets
// ".results.csv" appended). --max N (also --max=N): the largest grid accepted, default
// one million designs. --shard K/N: only the designs of shard K of N (sweep/shard.h).
// --resume RESULTS: continue the run into RESULTS, which takes the place of -o.
// --merge OUT FILE...: join result files into OUT; it takes no other option. -h,
// --help: the usage text; --version: the version. Options may stand before or after
// the file names; "--" ends the options. The options are read by the tools' parser
// (tool/options.h), with its refusals; --help and --version are answered before
// anything else is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/shard.h"
#include "tool/options.h"
#include "tool/outcome.h"

namespace vimtak::sweep {

struct SweepOptions {
  std::string designs_path;
  std::string results_path;  // "-": standard output
  int workers = 1;
  std::uint64_t max_designs = 0;
  Shard shard;
  bool resume = false;  // continue into results_path
  bool merge = false;   // join merge_inputs into results_path
  bool exact = false;   // vimtak-check's exact columns on converged rows
  bool drop = false;    // vimtak-drop's columns on every row whose design ran
  std::vector<std::string> merge_inputs;
  bool help = false;
  bool version = false;
};

// `arguments` without the program name. A wrong command line is bad input, its message
// a sentence saying what is wrong.
tool::Result<SweepOptions> parse_command_line(const std::vector<std::string_view>& arguments,
                                              int default_workers);

std::string default_results_path(std::string_view designs_path);

// What --help and --version print (tool/options.h).
extern const tool::ToolInfo kSweepInfo;

// The usage lines alone, for a wrong command line.
std::string usage_line();
// The usage lines, what the program does and its options.
std::string usage_text();
// "vimtak-sweep VERSION" and a line feed.
std::string version_text();

// The number of cores this process may run on (at least 1).
int available_cores();

}  // namespace vimtak::sweep
