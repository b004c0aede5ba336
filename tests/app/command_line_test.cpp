// vimtak's command line read into what the program does.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vimtak {
namespace {

// One row of the table: the arguments and the three fields the parsed command must have.
struct CommandCase {
  std::vector<std::string_view> arguments;
  CommandAction action;
  ConsoleEncoding encoding;
  std::string error;
};

// The rows fix where reading stops: the first word that asks for help or the version, or that is
// unknown, settles the action. So "--help nonsense" is Help, while "--utf8 x --help" is Misused
// because of x. The encoding keeps what was read before that point, and is Cp866 until --utf8 is
// met.
TEST(CommandLine, ReadsEachArgumentInOrder) {
  const std::vector<CommandCase> cases = {
      {{}, CommandAction::Run, ConsoleEncoding::Cp866, ""},
      {{"--utf8"}, CommandAction::Run, ConsoleEncoding::Utf8, ""},
      {{"--utf8", "--utf8"}, CommandAction::Run, ConsoleEncoding::Utf8, ""},
      {{"--help"}, CommandAction::Help, ConsoleEncoding::Cp866, ""},
      {{"-h"}, CommandAction::Help, ConsoleEncoding::Cp866, ""},
      {{"--version"}, CommandAction::Version, ConsoleEncoding::Cp866, ""},
      {{"--version", "--help"}, CommandAction::Version, ConsoleEncoding::Cp866, ""},
      {{"--help", "nonsense"}, CommandAction::Help, ConsoleEncoding::Cp866, ""},
      {{"--utf8", "--version"}, CommandAction::Version, ConsoleEncoding::Utf8, ""},
      {{"--UTF8"}, CommandAction::Misused, ConsoleEncoding::Cp866, "unknown argument \"--UTF8\""},
      {{"--utf-8"}, CommandAction::Misused, ConsoleEncoding::Cp866,
       "unknown argument \"--utf-8\""},
      {{"vimtak.out"}, CommandAction::Misused, ConsoleEncoding::Cp866,
       "unknown argument \"vimtak.out\""},
      {{""}, CommandAction::Misused, ConsoleEncoding::Cp866, "unknown argument \"\""},
      {{"-"}, CommandAction::Misused, ConsoleEncoding::Cp866, "unknown argument \"-\""},
      {{"--utf8", "x", "--help"}, CommandAction::Misused, ConsoleEncoding::Utf8,
       "unknown argument \"x\""},
  };
  for (const CommandCase& c : cases) {
    std::string shown;
    // The brackets make an empty argument visible in a failure's text, as [].
    for (const std::string_view a : c.arguments) shown += " [" + std::string(a) + "]";
    const Command command = parse_command_line(c.arguments);
    EXPECT_EQ(command.action, c.action) << shown;
    EXPECT_EQ(command.encoding, c.encoding) << shown;
    EXPECT_EQ(command.error, c.error) << shown;
  }
}

// The options are listed by hand below, so a new one is checked only once it is added there.
TEST(CommandLine, HelpStartsWithTheUsageLineAndNamesEveryOption) {
  const std::string help(help_text());
  EXPECT_EQ(help.substr(0, usage_line().size()), usage_line());
  for (const char* option : {"--utf8", "--help", "--version"}) {
    // The option must start a line after two spaces and be followed by a space; a mention within a
    // sentence, or a longer option that begins the same way, does not count.
    EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
  EXPECT_EQ(help.back(), '\n');
}

}  // namespace
}  // namespace vimtak
