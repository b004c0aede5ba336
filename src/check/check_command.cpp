#include "check/check_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "check/check_design.h"
#include "check/check_input.h"
#include "check/check_output.h"
#include "check/output_files.h"
#include "core/version.h"

namespace vimtak::check {
namespace {

constexpr int kDone = 0;
constexpr int kStopped = 1;
constexpr int kBadInput = 2;

constexpr const char* kUsageLine =
    "usage: vimtak-check [--json[=FILE]] [NAME=VALUE ...] [< ANSWERS]\n";

std::string help_text() {
  return std::string(kUsageLine) +
         "  Checks a design against the exact beam: the method as vimtak computes it, the\n"
         "  exact large-deflection beam, the energy balance solved, an airworthiness screen.\n"
         "  NAME=VALUE   the nine answers: prpos gs skr po parmat deln delk bn bk\n"
         "               (without them, the answers are read from standard input)\n"
         "  --json       write the numbers as JSON instead of the table\n"
         "  --json=FILE  write the JSON into FILE, beside the table\n"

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
  std::optional<std::string> json_file;
  std::vector<std::string_view> answers;
};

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
  }
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    if (a == "--json") {
      options.json = true;
    } else if (a.substr(0, 7) == "--json=") {
      if (a.size() == 7) return wrong_command_line("--json= needs a file name");
      options.json_file = std::string(a.substr(7));
    } else if (is_answer_argument(a)) {
      options.answers.push_back(a);
    } else {
      return wrong_command_line("unknown argument \"" + std::string(a) + "\"");
    }
  }
  if (options.json && options.json_file) return wrong_command_line("--json is given twice");

  const InputReading reading = options.answers.empty() ? read_answers_file(STDIN_FILENO)
                                                       : read_answer_arguments(options.answers);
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
  const CheckReport report = check_method_run(*run);

  // Every file first, so that a file that cannot be written leaves nothing behind.
  std::vector<OutputFile> files;
  if (options.json_file) files.push_back({*options.json_file, check_json(report, reading.inputs)});
  const std::string failure = write_output_files(files);
  if (!failure.empty()) {
    say(STDERR_FILENO, "vimtak-check: " + failure + "\n");
    return kStopped;
  }
  say(STDOUT_FILENO, options.json ? check_json(report, reading.inputs) : check_table(report));
  return kDone;
}

}  // namespace vimtak::check
