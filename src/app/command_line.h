// vimtak's command line.
//
//   vimtak            the dialog, console in code page 866 (as it always was)
//   vimtak --utf8     the same dialog with the console in UTF-8; the report stays 866
//   vimtak --help     the usage and the options on standard output, status 0
//   vimtak --version  "vimtak VERSION" on standard output, status 0
//
// The arguments are taken in order; --help or --version ends the reading. Any other
// argument is a wrong command line: a message and the usage line on standard error,
// status 2, and no dialog.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/console.h"

namespace vimtak {

enum class CommandAction { Run, Help, Version, Misused };

struct Command {
  CommandAction action = CommandAction::Run;
  ConsoleEncoding encoding = ConsoleEncoding::Cp866;
  std::string error;  // for Misused: what is wrong, without the program's name
};

Command parse_command_line(std::span<const std::string_view> arguments);

// The usage line, ended by a line feed.
std::string_view usage_line();
// The usage line, what the program does and its options.
std::string_view help_text();
// "vimtak VERSION" and a line feed.
std::string version_text();

inline constexpr int kStatusMisused = 2;

}  // namespace vimtak
