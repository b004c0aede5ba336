// The tools' command line: options, NAME=VALUE operands, --help and --version.
//
// Every tool describes its options in a table of OptionRule and hands its arguments to
// `parse_options`. The rules are the same in every tool:
//   --name            a flag (ValueKind::None), or an option whose value may be left out
//                     (ValueKind::Optional, as --json[=FILE])
//   --name VALUE      an option that needs a value (ValueKind::Required) ...
//   --name=VALUE      ... or the same in one word; an empty value is refused
//   -x                a one-letter alias, where the table gives one
//   --                the end of the options: every argument after it is an operand
// An option given twice is refused unless its rule allows repeats; an argument that
// starts with "-" and is no option of the table is refused; every other argument is an
// operand (the answers as NAME=VALUE, a file name), kept in order. A refusal is a
// BadInput outcome whose message names the argument.
//
// `ToolInfo` holds what --help and --version print. `answer_help_or_version` looks
// for either before anything else is read, so `--help` works whatever else is given.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tool/outcome.h"

namespace vimtak::tool {

enum class ValueKind { None, Required, Optional };

struct OptionRule {
  std::string_view name;  // with its dashes: "--svg"
  ValueKind value = ValueKind::None;
  std::string_view alias = {};  // "-j", or empty
  bool repeatable = false;
  // What the value is, for the refusal of an option given without one ("-o needs the
  // picture's file name"); "a value" when empty.
  std::string_view value_name = {};
};

struct GivenOption {
  std::string_view name;             // the rule's name, whatever spelling was used
  std::optional<std::string> value;  // absent for a flag or an Optional left out
};

class ParsedCommandLine {
 public:
  std::vector<GivenOption> options;        // in the order given
  std::vector<std::string_view> operands;  // the other arguments, in order

  bool has(std::string_view name) const;
  // The value of the last `name` given; empty when not given or given without one.
  std::optional<std::string> value(std::string_view name) const;
  // Every value of a repeatable option, in order.
  std::vector<std::string> values(std::string_view name) const;
};

Result<ParsedCommandLine> parse_options(std::span<const std::string_view> arguments,
                                        std::span<const OptionRule> rules);

struct ToolInfo {
  std::string_view name;   // "vimtak-check"
  std::string_view usage;  // the usage lines, each ending in "\n"
  std::string_view help;   // what follows the usage lines in --help, ending in "\n"
};

// "--help"/"-h": the usage and the help on standard output; "--version": "NAME VERSION".
// Returns the exit status when either was given (0, or 1 when standard output failed),
// nothing otherwise.
std::optional<int> answer_help_or_version(std::span<const std::string_view> arguments,
                                          const ToolInfo& info);

// A wrong command line: "NAME: MESSAGE" and the usage lines on standard error; status 2.
int refuse_command_line(const ToolInfo& info, std::string_view message);

// The "NAME VERSION\n" line of --version.
std::string version_line(std::string_view name);

}  // namespace vimtak::tool
