// A pool of worker processes that compute designs, each in isolation from the others.
//
// Every worker is a child process (tool/child_process.h). It reads one design at a time
// from its task pipe, computes it and writes the result back through its result pipe,
// until the task pipe closes. Designs are handed out in the order of their numbers, one
// per worker at a time, and their results arrive in whatever order they finish.
//
// A design that stops the calculation with a run-time error (core/run_error.h) gets an
// Error result with the stop's code: the worker says so through its result pipe as its
// last word, then ends with that code, and a fresh worker takes its place. That is the
// only way to an Error result. A worker that ends in any other way without a result
// (killed by a signal, as the kernel's out-of-memory killer kills, or gone without a
// word) has computed nothing: its design is handed to a fresh worker once more, and
// when that worker too ends without a result the pool stops as on a stop request and
// names the design (PoolEnd::Kind::Lost). Every other design goes on undisturbed.
//
// In a worker, standard input and output are /dev/null (a run-time error message goes
// nowhere) and the floating-point stop is enabled. The stop signals (SIGINT, SIGTERM,
// SIGHUP: Ctrl-C, a scheduler's cancel, a hang-up) reach the whole process group, and
// the workers ignore them: stopping is the pool's business. On a stop the pool takes in
// the results that are waiting and ends its workers with SIGKILL; the designs they were
// computing have no result. The pool starts and ends only its own workers.
#pragma once

#include <cstdint>
#include <functional>

#include "input/readdata.h"
#include "sweep/design_run.h"
#include "tool/child_process.h"
#include "tool/outcome.h"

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
// The result of the design with number `id`; each design has at most one.
using ResultSink = std::function<void(std::uint64_t id, const DesignResult& result)>;

struct PoolEnd {
  enum class Kind {
    Completed,  // every design has its result
    Stopped,    // on request
    Lost,       // two workers in turn ended without a result for design `lost`
  };
  Kind kind = Kind::Completed;
  std::uint64_t lost = 0;   // the caller's number of the design lost
  tool::ChildEnd lost_end;  // how its second worker ended
};

// Computes every design, or stops. A failure to start a worker (no pipe, no process) is
// a Failed outcome; the workers already started are ended first.
tool::Result<PoolEnd> run_worker_pool(const PoolSetup& setup, const DesignSource& designs,
                                      const ResultSink& results);

}  // namespace vimtak::sweep
