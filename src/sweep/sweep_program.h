// vimtak-sweep as a whole: from the command line to the exit status.
//
// Reads and checks the design file completely before anything else, so that bad input
// leaves no result file: a bad command line, a missing or unreadable file or any fault
// of the grid prints one message on standard error and gives exit status 2. Then it
// computes every design of the grid (or of its shard) in the worker pool, writes the
// result rows in design order as they become ready, shows the progress on standard
// error (sweep/progress.h: a line rewritten on a terminal, a line every 10 s in a log),
// and ends with the summary on standard error and status 0.
//
// SIGINT (Ctrl-C), SIGTERM or SIGHUP stops the workers; the rows already finished are
// kept and the last line of the result file's companion (sweep/result_file.h) says that
// the run was cut short; the exit status is that of the signal (tool/exit_status.h:
// 130, 143, 129). The designs the workers held have no row (sweep/worker_pool.h). A
// design whose workers end twice without a result stops the run in the same way, with
// status 1.
//
// The rows are written to `<RESULTS>.partial` beside the result file and renamed over
// it at the end, with the companion `<RESULTS>.sweep` put beside it, so the result file
// is always whole: the previous one until the run is done, then the new one. A result
// file that cannot be created: status 1, nothing written. A write that fails on the way
// (a full disk, a file-size limit) leaves the previous result file as it was and the
// partial file as far as it got: status 1.
//
// --resume RESULTS continues a run: from RESULTS.partial (a run killed or stopped by a
// failed write), else from RESULTS (a run cut short by Ctrl-C, which becomes the
// partial file again), else from the start. It keeps the whole rows (sweep/earlier_rows.h),
// computes the designs missing and ends with the file an uninterrupted run writes. A
// file of another grid or shard is refused with status 2 and left as it is; a complete
// RESULTS is left as it is, status 0. --merge: sweep/result_merge.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vimtak::sweep {

// The file the rows go to while the run lasts.
std::string partial_path_of(const std::string& results_path);

// `arguments` without the program name.
int run_sweep(const std::vector<std::string_view>& arguments);

}  // namespace vimtak::sweep
