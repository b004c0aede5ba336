// A pool of worker processes that compute designs, each in isolation from the others.
//
// Every worker is a child process forked from the caller. It reads one design at a
// time from its task pipe, computes it and writes the result back through its result
// pipe, until the task pipe closes. A worker that ends without a result (a run-time
// error stop of the calculation, or any other death) yields an Error result for the
// design it held, with its exit status as the code (128 + the signal number when a
// signal ended it); a fresh worker takes its place and every other design goes on
// undisturbed. A worker ended by SIGTERM or SIGHUP, though, was stopped from outside
// (a scheduler or a closed terminal signals every process of the job): its design gets
// no result, and the pool stops as on a stop request. Designs are handed out in the order of their
// numbers, one per worker at a time, and their results arrive in whatever order they finish.
//
// In a worker, standard input and output are /dev/null (a run-time error message goes
// nowhere), SIGINT is ignored (an interrupt at the terminal reaches the whole process
// group; stopping the workers is the pool's business) and the floating-point stop is
// enabled. The pool starts and ends only its own workers, each by its process id.
#pragma once

#include <cstdint>
#include <functional>

#include "input/readdata.h"
#include "sweep/design_run.h"

namespace vimtak::sweep {

using DesignComputation = DesignResult (*)(const SweepDesign&);

struct PoolSetup {
  std::uint64_t designs = 0;  // tasks 0 to designs - 1
  int workers = 1;            // at most this many processes at once
  DesignComputation compute = run_design;
  // When this descriptor becomes readable the pool stops: it takes in the results that
  // are already waiting, ends its workers and returns. -1: never.
  int stop_fd = -1;
  // Called after every result and at least every tenth of a second.
  std::function<void()> on_tick;
};

// A design to compute: the caller's number for it, and the design itself.
struct DesignTask {
  std::uint64_t id = 0;
  SweepDesign design;
};

// Task `task` (0 to designs - 1, each asked for once, in increasing order).
using DesignSource = std::function<DesignTask(std::uint64_t task)>;
// The result of the design with number `id`.
using ResultSink = std::function<void(std::uint64_t id, const DesignResult& result)>;

enum class PoolEnd { Completed, Stopped };

// Computes every design, or stops on request. Throws std::system_error when no worker
// process can be started.
PoolEnd run_worker_pool(const PoolSetup& setup, const DesignSource& designs,
                        const ResultSink& results);

}  // namespace vimtak::sweep
