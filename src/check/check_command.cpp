#include "check/check_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "check/calculix_check.h"
#include "check/calculix_deck.h"
#include "check/check_design.h"
#include "check/check_input.h"
#include "check/check_output.h"
#include "check/check_picture.h"
#include "check/output_files.h"
#include "check/own_leg_text.h"
#include "core/version.h"
#include "input/number_parsing.h"

namespace vimtak::check {
namespace {

constexpr int kDone = 0;
constexpr int kStopped = 1;
constexpr int kBadInput = 2;
constexpr int kNoCalculixAnswer = 3;

constexpr const char* kUsageLine =
    "usage: vimtak-check [--json[=FILE]] [--svg FILE] [--deck FILE.inp] [--ccx [--ccx-binary "
    "FILE]\n"
    "                    [--ccx-timeout S] [--keep]] [NAME=VALUE ...] [< ANSWERS]\n"
    "       vimtak-check --materials\n";

std::string help_text() {
  return std::string(kUsageLine) +
         "  Checks a design against the exact beam: the method as vimtak computes it, the\n"
         "  exact large-deflection beam, the energy balance solved, an airworthiness screen.\n"
         "  NAME=VALUE   the nine answers: prpos gs skr po parmat deln delk bn bk\n"
         "               (without them, the answers are read from standard input)\n"
         "  NAME=VALUE   optional, a leg and material of your own: xn yn (root), xk yk\n"
         "               (spring's wheel end), xkol ykol (wheel axle), mm, in the report's\n"
         "               coordinates; e (modulus of elasticity) and sb (ultimate\n"
         "               strength), kg/mm²; gam (density), g/cm³\n"
         "  --materials  show the method's six materials with their e, sb and gam\n"
         "  --json       write the numbers as JSON instead of the table\n"
         "  --json=FILE  write the JSON into FILE, beside the table\n"
         "  --svg FILE   draw the leg as vimtak-plot does, the exact shape over it\n"
         "  --deck FILE.inp  write the design as a CalculiX (Abaqus) input deck\n"
         "  --ccx        solve the deck with CalculiX and add its column (and JSON group)\n"
         "  --ccx-binary FILE  the ccx to run (default: ccx on the PATH)\n"
         "  --ccx-timeout S    stop ccx after S seconds (default 300)\n"
         "  --keep       keep ccx's temporary folder and name it\n"

         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n";
}

void say(int fd, const std::string& text) {
  write_text(fd, text);
}

int wrong_command_line(const std::string& what) {
  say(STDERR_FILENO, "vimtak-check: " + what + "\n" + kUsageLine);
  return kBadInput;
}

struct Options {
  bool json = false;  // JSON instead of the table
  std::optional<std::string> json_file, svg_file;
  std::vector<std::string_view> answers;
  std::optional<std::string> deck_file;
  bool ccx = false;
  bool ccx_option = false;  // --ccx-binary, --ccx-timeout or --keep given
  CcxSettings ccx_settings;
  std::vector<std::string_view> own_leg;  // the leg's and material's inputs
};

// An option's value: "--name VALUE" or "--name=VALUE". Empty when `a` is not the
// option; `missing` when its value is.
std::optional<std::string> option_value(const std::vector<std::string_view>& arguments,
                                        std::size_t& i, std::string_view name, bool& missing) {
  const std::string_view a = arguments[i];
  missing = false;
  if (a == name) {
    if (i + 1 == arguments.size()) {
      missing = true;
      return std::nullopt;
    }
    return std::string(arguments[++i]);
  }
  if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=')
    return std::string(a.substr(name.size() + 1));
  return std::nullopt;
}

// A time limit in seconds, read as an answer's real number: finite and above 0.
std::optional<double> seconds_of(const std::string& text) {
  const RealToken token = parse_real_token(text);
  if (token.code != 0 || !(token.value > 0)) return std::nullopt;
  return static_cast<double>(token.value);
}

}  // namespace

int run_check_program(const std::vector<std::string_view>& arguments) {
  for (const std::string_view a : arguments) {
    if (a == "--help" || a == "-h") {
      say(STDOUT_FILENO, help_text());
      return kDone;
    }
    if (a == "--version") {
      say(STDOUT_FILENO, std::string("vimtak-check ") + kVersion + "\n");
      return kDone;
    }
    if (a == "--materials") {
      say(STDOUT_FILENO, materials_table());
      return kDone;
    }
  }
  Options options;
  bool missing = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    if (a == "--json") {
      options.json = true;
    } else if (a.substr(0, 7) == "--json=") {
      if (a.size() == 7) return wrong_command_line("--json= needs a file name");
      options.json_file = std::string(a.substr(7));
    } else if (auto svg = option_value(arguments, i, "--svg", missing); svg || missing) {
      if (missing || svg->empty()) return wrong_command_line("--svg needs a file name");
      options.svg_file = *svg;
    } else if (auto deck = option_value(arguments, i, "--deck", missing); deck || missing) {
      if (missing || deck->empty()) return wrong_command_line("--deck needs a file name");
      options.deck_file = *deck;
    } else if (a == "--ccx") {
      options.ccx = true;
    } else if (auto binary = option_value(arguments, i, "--ccx-binary", missing);
               binary || missing) {
      if (missing || binary->empty()) return wrong_command_line("--ccx-binary needs a file name");
      options.ccx_settings.binary = *binary;
      options.ccx_option = true;
    } else if (auto limit = option_value(arguments, i, "--ccx-timeout", missing);
               limit || missing) {
      const std::optional<double> seconds = missing ? std::nullopt : seconds_of(*limit);
      if (!seconds) return wrong_command_line("--ccx-timeout needs a number of seconds above 0");
      options.ccx_settings.timeout_seconds = *seconds;
      options.ccx_option = true;
    } else if (a == "--keep") {
      options.ccx_settings.keep = true;
      options.ccx_option = true;
    } else if (is_own_leg_argument(a)) {
      options.own_leg.push_back(a);
    } else if (is_answer_argument(a)) {
      options.answers.push_back(a);
    } else {
      return wrong_command_line("unknown argument \"" + std::string(a) + "\"");
    }
  }
  if (options.json && options.json_file) return wrong_command_line("--json is given twice");
  if (options.ccx_option && !options.ccx)
    return wrong_command_line("--ccx-binary, --ccx-timeout and --keep go with --ccx");

  InputReading reading = options.answers.empty() ? read_answers_file(STDIN_FILENO)
                                                 : read_answer_arguments(options.answers);
  if (reading.error.empty())
    reading.error = read_own_leg_arguments(options.own_leg, reading.inputs);
  if (!reading.error.empty()) {
    say(STDERR_FILENO, "vimtak-check: " + reading.error + "\n");
    return kBadInput;
  }
  const std::optional<MethodRun> run = run_method(reading.inputs);
  if (!run) {
    const int code = method_stop_code(reading.inputs);
    say(STDERR_FILENO, "vimtak-check: the design stops vimtak with run-time error " +
                           std::to_string(code) + ", " + run_time_error_words(code) + "\n");
    return kStopped;
  }
  CheckReport report = check_method_run(*run);

  // CalculiX before anything is written: without its answer nothing is.
  if (options.ccx) {
    const CalculixRun fe =
        solve_with_calculix(report.run.model, report.method_load, options.ccx_settings);
    if (!fe.outcome.folder.empty())
      say(STDERR_FILENO, "vimtak-check: CalculiX files kept in " + fe.outcome.folder + "\n");
    if (!fe.answer) {
      say(STDERR_FILENO, "vimtak-check: CalculiX: " + fe.outcome.message + "\n");
      return kNoCalculixAnswer;
    }
    report.calculix = fe.answer;
  }

  // Every file first, so that a file that cannot be written leaves nothing behind.
  std::vector<OutputFile> files;
  if (options.json_file) files.push_back({*options.json_file, check_json(report, reading.inputs)});
  if (options.deck_file)
    files.push_back({*options.deck_file, calculix_deck(report.run.model, report.method_load)});
  if (options.svg_file) {
    std::optional<std::string> picture = check_svg(report);
    if (!picture) {
      say(STDERR_FILENO, "vimtak-check: " + *options.svg_file +
                             ": no picture: vimtak writes no point table for a spring that "
                             "folds over\n");
      return kStopped;
    }
    files.push_back({*options.svg_file, std::move(*picture)});
  }
  const std::string failure = write_output_files(files);
  if (!failure.empty()) {
    say(STDERR_FILENO, "vimtak-check: " + failure + "\n");
    return kStopped;
  }
  say(STDOUT_FILENO, options.json
                         ? check_json(report, reading.inputs)
                         : own_leg_line(reading.inputs, report.run.model) + check_table(report));
  return kDone;
}

}  // namespace vimtak::check
