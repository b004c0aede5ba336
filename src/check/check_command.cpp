/*
 * Carries one design check from the words of the command line to an exit status. run_check_program
 * answers help, version and the materials list itself; otherwise options_of turns the words into
 * an Options, and check_design reads the answers, runs the method, fills a CheckReport and, with
 * --ccx, adds CalculiX's answer. The output texts are composed in memory and handed to
 * tool::replace_files in one call at the end, so a failure before that call leaves no output file.
 * Steps that can fail hand back a tool::Outcome, and run_check_program turns it into the status.
 */
#include "check/check_command.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "check/calculix_check.h"
#include "check/calculix_deck.h"
#include "check/check_design.h"
#include "check/check_input.h"
#include "check/check_output.h"
#include "check/check_picture.h"
#include "check/own_leg_text.h"
#include "input/answer_names.h"
#include "input/number_parsing.h"
#include "tool/exit_status.h"
#include "tool/files.h"
#include "tool/messages.h"
#include "tool/options.h"

namespace vimtak::check {
namespace {

constexpr std::string_view kUsage =
    "usage: vimtak-check [--json[=FILE]] [--svg FILE] [--deck FILE.inp] [--ccx [--ccx-binary "
    "FILE]\n"
    "                    [--ccx-timeout S] [--keep]] [NAME=VALUE ...] [< ANSWERS]\n"
    "       vimtak-check --materials\n";

constexpr std::string_view kHelpHead =
    "  Checks a design against the exact beam: the method as vimtak computes it, the\n"
    "  exact large-deflection beam, the energy balance solved, an airworthiness screen.\n"
    "  NAME=VALUE   the nine answers: ";
constexpr std::string_view kHelpTail =
    "\n"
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

// The help, the nine answers' names from their one table, one space between two.
const std::string& help_text() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for every later use.
  static const std::string text = [] {
    std::string help(kHelpHead);
    for (std::size_t k = 0; k < kAnswerNames.size(); ++k) {
      if (k > 0) help += ' ';
      help += kAnswerNames[k].name;
    }
    help += kHelpTail;
    return help;
  }();
  return text;
}

tool::ToolInfo tool_info() {
  return tool::ToolInfo{"vimtak-check", kUsage, help_text()};
}

constexpr std::string_view kFileName = "a file name";
// options_of looks these names up as strings, so a name changed here must change there too.
constexpr tool::OptionRule kOptions[] = {
    {"--json", tool::ValueKind::Optional, {}, false, kFileName},
    {"--svg", tool::ValueKind::Required, {}, false, kFileName},
    {"--deck", tool::ValueKind::Required, {}, false, kFileName},
    {"--ccx"},
    {"--ccx-binary", tool::ValueKind::Required, {}, false, kFileName},
    {"--ccx-timeout", tool::ValueKind::Required, {}, false, "a number of seconds above 0"},
    {"--keep"},
    {"--materials"},
};

// What options_of found, for check_design to act on. answers and own_leg are views that own no
// text, so the words they point at must outlive this struct.
struct Options {
  bool json = false;  // JSON instead of the table
  // json_file and json exclude each other: a bare --json sets json, while --json=FILE fills
  // json_file and leaves json false, so the table still goes to standard output.
  std::optional<std::string> json_file, svg_file;
  std::vector<std::string_view> answers;
  std::optional<std::string> deck_file;
  bool ccx = false;
  CcxSettings ccx_settings;
  std::vector<std::string_view> own_leg;  // the leg's and material's inputs
};

// A time limit in seconds, read as an answer's real number: finite and above 0.
std::optional<double> seconds_of(const std::string& text) {
  const RealToken token = parse_real_token(text);
  // Written as !(value > 0) so that a NaN is refused along with 0 and negative numbers.
  if (token.code != 0 || !(token.value > 0)) return std::nullopt;
  return static_cast<double>(token.value);
}

// The options of the command line, or the refusal of it.
tool::Result<Options> options_of(const std::vector<std::string_view>& arguments) {
  const tool::Result<tool::ParsedCommandLine> parsed = tool::parse_options(arguments, kOptions);
  if (!parsed) return parsed.outcome();
  Options options;
  options.json = parsed->has("--json") && !parsed->value("--json");
  options.json_file = parsed->value("--json");
  options.svg_file = parsed->value("--svg");
  options.deck_file = parsed->value("--deck");
  // "-" is standard output to the tools' files, and standard output takes the table or
  // the JSON already.
  for (const char* name : {"--json", "--svg", "--deck"}) {
    // An option that was not given has no value, and an empty optional does not equal "-", so
    // absent options pass.
    if (parsed->value(name) == "-")
      return tool::Outcome::bad_input(std::string(name) +
                                      " needs a file name, not - (standard output takes the "
                                      "table or the JSON)");
  }
  options.ccx = parsed->has("--ccx");
  // Without these two options CcxSettings keeps its defaults: an empty binary, which means ccx
  // from the PATH, and 300 seconds.
  if (const std::optional<std::string> binary = parsed->value("--ccx-binary"))
    options.ccx_settings.binary = *binary;
  if (const std::optional<std::string> limit = parsed->value("--ccx-timeout")) {
    const std::optional<double> seconds = seconds_of(*limit);
    if (!seconds)
      return tool::Outcome::bad_input("--ccx-timeout needs a number of seconds above 0");
    options.ccx_settings.timeout_seconds = *seconds;
  }
  options.ccx_settings.keep = parsed->has("--keep");
  const bool ccx_option =
      parsed->has("--ccx-binary") || parsed->has("--ccx-timeout") || parsed->has("--keep");
  // These three change nothing unless ccx runs, so a command such as --keep without --ccx is
  // refused instead of being silently ignored.
  if (ccx_option && !options.ccx)
    return tool::Outcome::bad_input("--ccx-binary, --ccx-timeout and --keep go with --ccx");
  for (const std::string_view a : parsed->operands) {
    // The own-leg test must come first. is_answer_argument looks at the form NAME= alone and would
    // take xn=5 as an answer too. A misspelt name such as foo=1 also lands in answers, and
    // read_answer_arguments refuses it later as unknown.
    if (is_own_leg_argument(a)) {
      options.own_leg.push_back(a);
    } else if (is_answer_argument(a)) {
      options.answers.push_back(a);
    } else {
      return tool::Outcome::bad_input("unknown argument \"" + std::string(a) + "\"");
    }
  }
  return options;
}

// The check of the design, after the command line: what it writes, or why nothing.
tool::Outcome check_design(const Options& options) {
  // Own-leg words do not count as answers: with xn=5 alone on the command line, the nine answers
  // are still read from standard input.
  tool::Result<CheckInputs> reading = options.answers.empty()
                                          ? read_answers_file(STDIN_FILENO)
                                          : read_answer_arguments(options.answers);
  if (!reading) return reading.outcome();
  // Writes the overrides into the same CheckInputs, after the answers, because its closing fault
  // check needs the material answer (parmat).
  if (tool::Outcome own_leg = read_own_leg_arguments(options.own_leg, *reading); !own_leg)
    return own_leg;
  const CheckInputs& inputs = *reading;
  const std::optional<MethodRun> run = run_method(inputs);
  if (!run) {
    // An empty run says that a floating-point exception was raised, but not which run-time error
    // vimtak would stop with. A second run in a child process finds the code.
    const tool::Result<int> code = method_stop_code(inputs);
    if (!code) return code.outcome();
    return tool::Outcome::failed("the design stops vimtak with run-time error " +
                                 std::to_string(*code) + ", " + run_time_error_words(*code));
  }
  CheckReport report = check_method_run(*run);

  // CalculiX before anything is written: without its answer nothing is.
  if (options.ccx) {
    // The deck file further down is made from this same model and load, so --deck and --ccx
    // describe the same case.
    const CalculixRun fe =
        solve_with_calculix(report.run.model, report.method_load, options.ccx_settings);
    // Said before the answer is tested, so that a kept folder is also named when ccx failed, which
    // is when its files are wanted.
    if (!fe.outcome.folder.empty()) tool::say_error("CalculiX files kept in " + fe.outcome.folder);
    if (!fe.answer) return tool::Outcome::no_answer("CalculiX: " + fe.outcome.message);
    report.calculix = fe.answer;
  }

  // Every file first, standard output last, so that a file that cannot be written
  // leaves nothing behind and a failed write to standard output renames no file.
  std::vector<tool::FileContents> files;
  if (options.json_file) files.push_back({*options.json_file, check_json(report, inputs)});
  if (options.deck_file)
    files.push_back({*options.deck_file, calculix_deck(report.run.model, report.method_load)});
  if (options.svg_file) {
    std::optional<std::string> picture = check_svg(report);
    // Returning here also leaves the JSON and deck files of the same command unwritten, since
    // their contents are so far just entries in `files`.
    if (!picture) {
      return tool::Outcome::failed(*options.svg_file +
                                   ": no picture: vimtak writes no point table for a spring "
                                   "that folds over");
    }
    files.push_back({*options.svg_file, std::move(*picture)});
  }
  // The own-leg line goes ahead of the table alone; JSON output starts directly with the document.
  files.push_back({"-",
                   options.json ? check_json(report, inputs)
                                : own_leg_line(inputs, report.run.model) + check_table(report),
                   "to standard output"});
  return tool::replace_files(files);
}

}  // namespace

int run_check_program(const std::vector<std::string_view>& arguments) {
  if (const std::optional<int> status = tool::answer_help_or_version(arguments, tool_info()))
    return *status;
  // Looks at the raw words before any parsing, so --materials in any position wins, even beside
  // arguments that options_of would refuse. It needs no answers and does not touch standard input.
  for (const std::string_view a : arguments)
    if (a == "--materials") return tool::finish(tool::write_output(materials_table()));
  const tool::Result<Options> options = options_of(arguments);
  // A fault in the command line's form is refused together with the tool's info. Faults in the
  // values come out of check_design and go through finish instead.
  if (!options) return tool::refuse_command_line(tool_info(), options.outcome().message());
  return tool::finish(check_design(*options));
}

}  // namespace vimtak::check
