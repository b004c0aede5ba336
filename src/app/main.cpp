// vimtak: preliminary design of a leaf-spring main landing-gear leg.
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "core/descriptor_io.h"
#include "core/program_start.h"
#include "core/run_error.h"

namespace {

// The result of the write is dropped, so a closed or full output does not change the exit status.
void say(int fd, std::string_view text) {
  static_cast<void>(vimtak::write_all(fd, text.data(), text.size()));
}

}  // namespace

int main(int argc, char** argv) {
  vimtak::start_calculating_program();
  // Skips the program name. With argc 0 the range is argv to argv, hence empty; a fixed argv + 1
  // would start past its end. The views point into argv, which outlives them.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const vimtak::Command command = vimtak::parse_command_line(arguments);
  switch (command.action) {
    case vimtak::CommandAction::Help:
      say(STDOUT_FILENO, vimtak::help_text());
      return 0;
    case vimtak::CommandAction::Version:
      say(STDOUT_FILENO, vimtak::version_text());
      return 0;
    case vimtak::CommandAction::Misused:
      say(STDERR_FILENO, "vimtak: " + command.error + "\n" + std::string(vimtak::usage_line()));
      return vimtak::kStatusMisused;
    case vimtak::CommandAction::Run:
      break;
  }
  // Reached only for Run, and before any answer is read, so the whole calculation runs with the
  // stops on.
  vimtak::enable_floating_point_stop();
  vimtak::AnswerReader answers(STDIN_FILENO);
  vimtak::Console console(STDOUT_FILENO, command.encoding);
  return vimtak::run_calculation(answers, console);
}
