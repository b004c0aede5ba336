/*
 * Turns the kind of an outcome into the number a tool exits with; Interrupted carries no signal
 * number, so it gives SIGINT's 128 + 2 = 130.
 */
#include "tool/exit_status.h"

#include <csignal>

namespace vimtak::tool {

int status_of(const Outcome& outcome) {
  switch (outcome.failure()) {
    case Failure::None:
      return status(ExitStatus::Done);
    case Failure::BadInput:
      return status(ExitStatus::BadInput);
    case Failure::NoAnswer:
      return status(ExitStatus::NoAnswer);
    case Failure::Interrupted:
      return signal_status(SIGINT);
    case Failure::Failed:
      break;
  }
  return status(ExitStatus::Failed);
}

}  // namespace vimtak::tool
