#include "tool/tool_start.h"

#include <csignal>

#include "core/program_start.h"
#include "core/temporary_files.h"
#include "tool/messages.h"

namespace vimtak::tool {
namespace {

static_assert(kStopSignals[0] == SIGINT && kStopSignals[1] == SIGTERM && kStopSignals[2] == SIGHUP);

// Installed with SA_RESETHAND and SA_NODEFER: the raise below meets the default action
// at once and ends the process by the signal.
void remove_temporaries_and_end(int signal) {
  remove_temporary_files();
  std::raise(signal);
}

void remove_temporaries_on(int signal) {
  struct sigaction previous {};
  if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = remove_temporaries_and_end;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void start_tool(std::string_view name, Arithmetic arithmetic) {
  set_program_name(name);
  if (arithmetic == Arithmetic::Calculating) {
    start_calculating_program();
  } else {
    ignore_file_size_signal();
  }
  for (const int signal : kStopSignals) remove_temporaries_on(signal);
}

}  // namespace vimtak::tool
