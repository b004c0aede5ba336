/*
 * Runs the drop program from arguments to exit status. Options are parsed into one Options value
 * first, then the answers are read, the design method is run and the drop simulated on the model
 * it leaves. Output text is built only when all of that has succeeded, and the files go out in a
 * single call. A step that fails hands back an Outcome that ends the run, so no later step starts.
 */
#include "drop/drop_command.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "check/check_design.h"
#include "check/check_input.h"
#include "check/check_output.h"
#include "drop/drop_output.h"
#include "drop/drop_picture.h"
#include "input/number_parsing.h"
#include "tool/exit_status.h"
#include "tool/files.h"
#include "tool/messages.h"
#include "tool/options.h"

namespace vimtak::drop {
namespace {

constexpr std::string_view kUsage =
    "usage: vimtak-drop [NAME=VALUE ...] [--curve exact|method] [--case limit|reserve|ultimate]\n"
    "                   [--height MM] [--lift L] [--damping Z] [--wheel-mass KG]\n"
    "                   [--json[=FILE]] [--svg FILE] [--csv FILE] [< ANSWERS]\n";

constexpr std::string_view kHelp =
    "  Simulates the drop test of one leg: half the aircraft's mass dropped onto the\n"
    "  spring and the tyre from the rule's height, against a constant wing lift.\n"
    "  NAME=VALUE   the nine answers: prpos gs skr po parmat deln delk bn bk\n"
    "               (without them, the answers are read from standard input), and\n"
    "               optionally a leg and material of your own as in vimtak-check:\n"
    "               xn yn xk yk xkol ykol (mm), e sb (kg/mm²), gam (g/cm³)\n"
    "  --curve C    the spring's curve: exact (the exact beam, default) or method\n"
    "  --case C     limit (3.6 (W/S)^½ in, 9.2 to 18.7 in, lift 2/3; default),\n"
    "               reserve (1.44 times the height, lift 1) or ultimate (2.25 times)\n"
    "  --height MM  drop from MM millimetres in place of the case's height\n"
    "  --lift L     the wing lift, of the weight, 0 to 1, in place of the case's\n"
    "  --damping Z  a viscous damper across the spring, damping ratio 0 <= Z < 1\n"
    "  --wheel-mass KG  of the leg's mass, a wheel below the spring (default 0)\n"
    "  --json       write the numbers as JSON instead of the table\n"
    "  --json=FILE  write the JSON into FILE, beside the table\n"
    "  --svg FILE   draw the ground load against the time and the travel\n"
    "  --csv FILE   write the time history\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";

constexpr tool::ToolInfo kInfo{"vimtak-drop", kUsage, kHelp};

constexpr std::string_view kFileName = "a file name";
// options_of looks the options up by these same spellings, so a name changed here has to change
// there too. --json alone takes its value optionally, which is what lets it mean two things.
constexpr tool::OptionRule kOptions[] = {
    {"--curve", tool::ValueKind::Required, {}, false, "exact or method"},
    {"--case", tool::ValueKind::Required, {}, false, "limit, reserve or ultimate"},
    {"--height", tool::ValueKind::Required, {}, false, "a height in mm"},
    {"--lift", tool::ValueKind::Required, {}, false, "a share of the weight"},
    {"--damping", tool::ValueKind::Required, {}, false, "a damping ratio"},
    {"--wheel-mass", tool::ValueKind::Required, {}, false, "a mass in kg"},
    {"--json", tool::ValueKind::Optional, {}, false, kFileName},
    {"--svg", tool::ValueKind::Required, {}, false, kFileName},
    {"--csv", tool::ValueKind::Required, {}, false, kFileName},
};

// Argument words stay views, not copies, so the text behind them has to outlive this value.
// Choices not named on the command line keep the defaults of DropChoices.
struct Options {
  DropChoices choices;
  bool json = false;  // JSON instead of the table
  std::optional<std::string> json_file, svg_file, csv_file;
  std::vector<std::string_view> answers, own_leg;
};

// A number given to an option, read as an answer's real number is.
std::optional<double> number_of(const std::string& text) {
  const RealToken token = parse_real_token(text);
  // A code other than 0 means no usable number; the callers turn the empty result into a message
  // naming their option.
  if (token.code != 0) return std::nullopt;
  return static_cast<double>(token.value);
}

// Checks the options in a fixed order and returns at the first bad one, so two mistakes give one
// message. No answers are known yet, so a limit that depends on the aircraft's weight waits until
// drop_of_design.
tool::Result<Options> options_of(const std::vector<std::string_view>& arguments) {
  const tool::Result<tool::ParsedCommandLine> parsed = tool::parse_options(arguments, kOptions);
  if (!parsed) return parsed.outcome();
  Options options;
  DropChoices& c = options.choices;
  if (const auto curve = parsed->value("--curve")) {
    if (*curve == "exact") {
      c.curve = CurveKind::Exact;
    } else if (*curve == "method") {
      c.curve = CurveKind::Method;
    } else {
      return tool::Outcome::bad_input("--curve needs exact or method, not \"" + *curve + "\"");
    }
  }
  if (const auto name = parsed->value("--case")) {
    const std::optional<DropCase> drop_case = drop_case_named(*name);
    if (!drop_case)
      return tool::Outcome::bad_input("--case needs limit, reserve or ultimate, not \"" + *name +
                                      "\"");
    c.drop_case = *drop_case;
  }
  if (const auto text = parsed->value("--height")) {
    const std::optional<double> height = number_of(*text);
    // The negated comparison also refuses a value that is not a number, which a plain "at or below
    // 0" would let through.
    if (!height || !(*height > 0))
      return tool::Outcome::bad_input("--height needs a drop height in mm above 0, not \"" + *text +
                                      "\"");
    c.height_mm = *height;
  }
  if (const auto text = parsed->value("--lift")) {
    const std::optional<double> lift = number_of(*text);
    // Both ends are allowed here, 0 for no lift and 1 for a lift equal to the weight, while
    // --damping below accepts 0.99 but not 1.
    if (!lift || !(*lift >= 0 && *lift <= 1))
      return tool::Outcome::bad_input("--lift needs a share of the weight from 0 to 1, not \"" +
                                      *text + "\"");
    c.lift = *lift;
  }
  if (const auto text = parsed->value("--damping")) {
    const std::optional<double> zeta = number_of(*text);
    if (!zeta || !(*zeta >= 0 && *zeta < 1))
      return tool::Outcome::bad_input(
          "--damping needs a damping ratio of at least 0 and below 1, not \"" + *text + "\"");
    c.damping_ratio = *zeta;
  }
  if (const auto text = parsed->value("--wheel-mass")) {
    const std::optional<double> mass = number_of(*text);
    // Only the lower bound can be tested here; drop_of_design compares the mass with the leg's
    // share.
    if (!mass || !(*mass >= 0))
      return tool::Outcome::bad_input("--wheel-mass needs a mass in kg of 0 or more, not \"" +
                                      *text + "\"");
    c.wheel_mass = *mass;
  }
  // A bare --json sets the flag and leaves json_file empty; --json=out.json leaves the flag false
  // and fills json_file, so the table still goes to standard output.
  options.json = parsed->has("--json") && !parsed->value("--json");
  options.json_file = parsed->value("--json");
  options.svg_file = parsed->value("--svg");
  options.csv_file = parsed->value("--csv");
  // Operands are sorted into two lists because the answers and the own leg's inputs are read by
  // different functions; a word that fits neither stops the run.
  for (const std::string_view a : parsed->operands) {
    if (check::is_own_leg_argument(a)) {
      options.own_leg.push_back(a);
    } else if (check::is_answer_argument(a)) {
      options.answers.push_back(a);
    } else {
      return tool::Outcome::bad_input("unknown argument \"" + std::string(a) + "\"");
    }
  }
  return options;
}

std::string kg_text(double mass) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f kg", mass);
  return text;
}

// The drop of the design, after the command line: what it writes, or why nothing.
tool::Outcome drop_of_design(const Options& options) {
  // Own-leg arguments do not count as answers: with xn=100 alone the nine answers are still read
  // from standard input.
  tool::Result<check::CheckInputs> reading = options.answers.empty()
                                                 ? check::read_answers_file(STDIN_FILENO)
                                                 : check::read_answer_arguments(options.answers);
  if (!reading) return reading.outcome();
  // Works on the inputs just read, so it has to come before the method runs on them.
  if (tool::Outcome own_leg = check::read_own_leg_arguments(options.own_leg, *reading); !own_leg)
    return own_leg;
  const check::CheckInputs& inputs = *reading;
  const double mass = inputs.answers.gs / 2;
  // With gs=900 the leg's share is 450 kg: a wheel of 449 kg passes, one of 450 kg is refused,
  // since it would leave no mass above the spring.
  if (!(options.choices.wheel_mass < mass))
    return tool::Outcome::bad_input("--wheel-mass " + kg_text(options.choices.wheel_mass) +
                                    " is not below the leg's share of the mass, " + kg_text(mass));
  // An empty run means that the method stopped; method_stop_code then finds out with which
  // run-time error, and can fail itself.
  const std::optional<MethodRun> run = check::run_method(inputs);
  if (!run) {
    const tool::Result<int> code = check::method_stop_code(inputs);
    if (!code) return code.outcome();
    return tool::Outcome::failed("the design stops vimtak with run-time error " +
                                 std::to_string(*code) + ", " + check::run_time_error_words(*code));
  }
  DropReport report;
  report.inputs = inputs;
  report.choices = options.choices;
  report.drop = drop_design(run->model, options.choices);
  report.method_design_load = run->method.PYMAX.value();
  // Must precede the output functions: drop_table, drop_json and drop_csv dereference the drop
  // without testing it.
  if (!report.drop.failure.empty()) return tool::Outcome::failed("no drop: " + report.drop.failure);

  // Every file first, standard output last, so that a file that cannot be written
  // leaves nothing behind and a failed write to standard output renames no file.
  std::vector<tool::FileContents> files;
  if (options.json_file) files.push_back({*options.json_file, drop_json(report)});
  if (options.csv_file) files.push_back({*options.csv_file, drop_csv(report)});
  if (options.svg_file) files.push_back({*options.svg_file, drop_svg(report)});
  files.push_back(
      {"-", options.json ? drop_json(report) : drop_table(report), "to standard output"});
  return tool::replace_files(files);
}

}  // namespace

int run_drop_program(const std::vector<std::string_view>& arguments) {
  // Asked first, because kOptions lists neither --help nor --version.
  if (const std::optional<int> status = tool::answer_help_or_version(arguments, kInfo))
    return *status;
  const tool::Result<Options> options = options_of(arguments);
  // Command-line mistakes are refused here with kInfo at hand; failures after this point go
  // through finish instead.
  if (!options) return tool::refuse_command_line(kInfo, options.outcome().message());
  return tool::finish(drop_of_design(*options));
}

}  // namespace vimtak::drop
