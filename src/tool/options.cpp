/*
 * Sorts a tool's arguments into options and operands by its table of rules, and answers help,
 * version and misuse. Parsing makes one pass from left to right and stops at the first refusal, so
 * the user hears of one mistake at a time. The parsed result holds views into the arguments and
 * the rules, whose text must outlive it.
 */
#include "tool/options.h"

#include <algorithm>

#include "core/version.h"
#include "tool/exit_status.h"
#include "tool/messages.h"

namespace vimtak::tool {
namespace {

const OptionRule* rule_named(std::span<const OptionRule> rules, std::string_view word) {
  for (const OptionRule& rule : rules) {
    // Without the check for an empty alias, the word "=x", whose name part is empty, could match a
    // rule that has none; such a word never gets here, but the lookup does not rely on that.
    if (word == rule.name || (!rule.alias.empty() && word == rule.alias)) return &rule;
  }
  return nullptr;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// "--svg needs a value", or "--svg= needs a value" for the empty value of one word.
std::string needs_value(const OptionRule& rule, std::string_view spelling = {}) {
  return std::string(rule.name) + std::string(spelling) + " needs " +
         std::string(rule.value_name.empty() ? "a value" : rule.value_name);
}

}  // namespace

bool ParsedCommandLine::has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const GivenOption& given) { return given.name == name; });
}

// A later option overwrites an earlier one, even with an absent value: after --json=a --json the
// result is empty, where the rule allows repeats.
std::optional<std::string> ParsedCommandLine::value(std::string_view name) const {
  std::optional<std::string> found;
  for (const GivenOption& given : options) {
    if (given.name == name) found = given.value;
  }
  return found;
}

std::vector<std::string> ParsedCommandLine::values(std::string_view name) const {
  std::vector<std::string> found;
  for (const GivenOption& given : options) {
    if (given.name == name && given.value) found.push_back(*given.value);
  }
  return found;
}

Result<ParsedCommandLine> parse_options(std::span<const std::string_view> arguments,
                                        std::span<const OptionRule> rules) {
  ParsedCommandLine parsed;
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (!options_end && word == "--") {
      options_end = true;
      continue;
    }
    // A lone "-" is an operand, as is the empty argument; the size is tested first because front()
    // needs a character.
    if (options_end || word.size() < 2 || word.front() != '-') {
      parsed.operands.push_back(word);
      continue;
    }
    const std::size_t equals = word.find('=');
    // With no "=", find gives npos and substr takes the whole word.
    const std::string_view name = word.substr(0, equals);
    const OptionRule* rule = rule_named(rules, name);
    if (rule == nullptr) return Outcome::bad_input("unknown option " + quoted(word));
    // The rule's name replaces the alias typed, so -j and --json count as the same option in the
    // lookups and in the check for repeats.
    GivenOption given{rule->name, std::nullopt};
    if (equals != std::string_view::npos) {
      if (rule->value == ValueKind::None)
        return Outcome::bad_input(std::string(rule->name) + " takes no value");
      if (equals + 1 == word.size()) return Outcome::bad_input(needs_value(*rule, "="));
      given.value = std::string(word.substr(equals + 1));
    } else if (rule->value == ValueKind::Required) {
      // The next word is taken as the value even when it starts with "-", and the increment below
      // keeps it from being read again. An Optional value is never looked for there: in --json
      // FILE, FILE is an operand.
      if (i + 1 == arguments.size() || arguments[i + 1].empty())
        return Outcome::bad_input(needs_value(*rule));
      given.value = std::string(arguments[++i]);
    }
    if (!rule->repeatable && parsed.has(rule->name))
      return Outcome::bad_input(std::string(rule->name) + " is given twice");
    parsed.options.push_back(std::move(given));
  }
  return parsed;
}

std::string version_line(std::string_view name) {
  return std::string(name) + " " + kVersion + "\n";
}

std::optional<int> answer_help_or_version(std::span<const std::string_view> arguments,
                                          const ToolInfo& info) {
  // The first match wins, wherever it stands, even after "--".
  for (const std::string_view word : arguments) {
    std::string text;
    if (word == "--help" || word == "-h") {
      text = std::string(info.usage) + std::string(info.help);
    } else if (word == "--version") {
      text = version_line(info.name);
    } else {
      continue;
    }
    return finish(write_output(text));
  }
  return std::nullopt;
}

int refuse_command_line(const ToolInfo& info, std::string_view message) {
  say_error(message);
  say_plain(info.usage);
  return status(ExitStatus::BadInput);
}

}  // namespace vimtak::tool
