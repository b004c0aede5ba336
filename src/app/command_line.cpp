/*
 * Turns the argument list into a Command and supplies the texts that answer it, leaving all
 * printing and exit codes to the caller.
 */
#include "app/command_line.h"

#include "core/version.h"

namespace vimtak {

Command parse_command_line(std::span<const std::string_view> arguments) {
  Command command;
  for (const std::string_view argument : arguments) {
    // The first deciding argument wins: "--help bogus" gives Help because "bogus" is never read,
    // while "bogus --help" gives Misused.
    if (argument == "--help" || argument == "-h") {
      command.action = CommandAction::Help;
      return command;
    }
    if (argument == "--version") {
      command.action = CommandAction::Version;
      return command;
    }
    if (argument == "--utf8") {
      command.encoding = ConsoleEncoding::Utf8;
      // Reading goes on, so "--utf8 --help" still ends as Help; with nothing after it, the action
      // stays at its default, Run.
      continue;
    }
    command.action = CommandAction::Misused;
    command.error = "unknown argument \"" + std::string(argument) + "\"";
    return command;
  }
  return command;
}

std::string_view usage_line() {
  return "usage: vimtak [--utf8]\n";
}

std::string_view help_text() {
  return "usage: vimtak [--utf8]\n"
         "  Asks the nine answers of a leaf-spring landing-gear leg on the console, prints\n"
         "  the results and writes the report vimtak.out (code page 866, CR LF) in the\n"
         "  current directory. The texts are Russian, in code page 866.\n"
         "  --utf8      write the console in UTF-8 instead; the report stays in code page 866\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n";
}

std::string version_text() {
  // The std::string on the left makes each + join text.
  return std::string("vimtak ") + kVersion + "\n";
}

}  // namespace vimtak
