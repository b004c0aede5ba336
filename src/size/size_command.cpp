/*
 * Turns the command line into a SizingProblem, runs one search on it and writes the answer. Help
 * and version requests are answered first; then options_of checks the words and fills Options, and
 * a refusal there ends the run before any design is evaluated. size_design picks the exhaustive
 * search or the branch and bound, gathers the contents of the files asked for, replaces them in
 * one call and prints the table or the JSON last. The aircraft's answers travel twice, as numbers
 * in the problem and as typed words in AnswerTexts, so that the answers file can repeat them
 * unchanged.
 */
#include "size/size_command.h"

#include <unistd.h>

#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "check/check_design.h"
#include "check/check_input.h"
#include "check/check_picture.h"
#include "input/number_parsing.h"
#include "plot/leg_drawing.h"
#include "size/size_output.h"
#include "tool/exit_status.h"
#include "tool/files.h"
#include "tool/messages.h"
#include "tool/options.h"

namespace vimtak::size {
namespace {

// This text and kHelp repeat the option names of kOptions by hand, and kHelp the default ranges
// too, so a change to those must be made here as well.
constexpr std::string_view kUsage =
    "usage: vimtak-size [--thickness MIN:MAX:STEP] [--width MIN:MAX:STEP]\n"
    "                   [--uniform-thickness] [--uniform-width] [--margin M] [--max-dely MM]\n"
    "                   [--screen] [--drop] [--exhaustive] [-j N] [--json[=FILE]]\n"
    "                   [--answers FILE] [--svg FILE]\n"
    "                   prpos=.. gs=.. skr=.. po=.. parmat=.. [NAME=VALUE ...]\n";

constexpr std::string_view kHelp =
    "  Finds the lightest spring of a stock grid that holds: the method's search\n"
    "  converges, the margin (operational landing) or the ultimate strength (maximum\n"
    "  work) is met, and whatever else is asked. Every figure is vimtak's own.\n"
    "  NAME=VALUE   the aircraft and material: prpos gs skr po parmat, as for vimtak\n"
    "  NAME=VALUE   optional, a leg and material of your own: xn yn xk yk xkol ykol (mm),\n"
    "               e and sb (kg/mm²), gam (g/cm³), as for vimtak-check\n"
    "  --thickness MIN:MAX:STEP  root and wheel-end thicknesses, mm (default 5:60:0.5)\n"
    "  --width MIN:MAX:STEP      root and wheel-end widths, mm (default 20:200:1)\n"
    "  --uniform-thickness       the same thickness at the root and the wheel end\n"
    "  --uniform-width           the same width at the root and the wheel end\n"
    "  --margin M   the least strength margin ETA, operational landing (default 1)\n"
    "  --max-dely MM  the largest axle rise DELY, mm\n"
    "  --screen     the airworthiness screen on the exact beam must pass (vimtak-check)\n"
    "  --drop       vimtak-drop's reserve drop (1.44 times the height, lift equal to the\n"
    "               weight, exact curve) within the ultimate strength\n"
    "  --exhaustive evaluate every design of the grid\n"
    "  -j N         evaluate on N threads (default: every core)\n"
    "  --json       write the answer as JSON instead of the table\n"
    "  --json=FILE  write the JSON into FILE, beside the table\n"
    "  --answers FILE  write the dialog's nine answers of the design, for vimtak < FILE\n"
    "  --svg FILE   draw the design's leg as vimtak-plot does\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";

constexpr tool::ToolInfo kInfo{"vimtak-size", kUsage, kHelp};

constexpr std::string_view kRange = "a range MIN:MAX:STEP";
constexpr std::string_view kFileName = "a file name";
// The code below looks an option up by the long name given here, so `-j 4` is read through --jobs.
// A name changed here but not in options_of would no longer be found.
constexpr tool::OptionRule kOptions[] = {
    {"--thickness", tool::ValueKind::Required, {}, false, kRange},
    {"--width", tool::ValueKind::Required, {}, false, kRange},
    {"--uniform-thickness"},
    {"--uniform-width"},
    {"--margin", tool::ValueKind::Required, {}, false, "a number above 0"},
    {"--max-dely", tool::ValueKind::Required, {}, false, "a length in mm above 0"},
    {"--screen"},
    {"--drop"},
    {"--exhaustive"},
    {"--jobs", tool::ValueKind::Required, "-j", false, "a number of threads"},
    {"--json", tool::ValueKind::Optional, {}, false, kFileName},
    {"--answers", tool::ValueKind::Required, {}, false, kFileName},
    {"--svg", tool::ValueKind::Required, {}, false, kFileName},
};

// Both defaults go through read_stock_range like a typed range. They give 111 thicknesses and 181
// widths, hence 6216 * 16471 = 102,383,736 tapered designs when neither section is uniform.
constexpr std::string_view kDefaultThickness = "5:60:0.5";
constexpr std::string_view kDefaultWidth = "20:200:1";
// Limits -j only; the default taken from the hardware is not held to it.
constexpr std::int32_t kMostThreads = 1024;

struct Options {
  // Optional because StockGrid has no default constructor. options_of fills it before it returns
  // the options, and size_design reads it without a test.
  std::optional<SizingProblem> problem;
  AnswerTexts texts;
  bool exhaustive = false;
  unsigned threads = 1;
  // True only for a bare --json, which puts the JSON in place of the table. With --json=FILE it
  // stays false, json_file is set and the table is still printed.
  bool json = false;
  std::optional<std::string> json_file, answers_file, svg_file;
};

// A real number of an option, read as an answer's: finite and above 0.
std::optional<double> positive(const std::optional<std::string>& text) {
  // An absent option and a bad value both give nullopt, so options_of asks has() first to tell
  // them apart.
  if (!text) return std::nullopt;
  const RealToken token = parse_real_token(*text);
  // Written as !(value > 0) so that a NaN is refused along with 0 and the negatives. Finiteness is
  // tested on the double, the type returned, so a number beyond its range is refused too.
  if (token.code != 0 || !(token.value > 0) || !std::isfinite(static_cast<double>(token.value)))
    return std::nullopt;
  return static_cast<double>(token.value);
}

bool is_section_answer(std::string_view word) {
  // Without an '=' find gives npos and the whole word is the name, so a bare `deln` is caught like
  // `deln=12`.
  const std::string_view name = word.substr(0, word.find('='));
  return name == "deln" || name == "delk" || name == "bn" || name == "bk";
}

tool::Result<Options> options_of(const std::vector<std::string_view>& arguments) {
  const tool::Result<tool::ParsedCommandLine> parsed = tool::parse_options(arguments, kOptions);
  if (!parsed) return parsed.outcome();
  Options options;
  std::vector<std::string_view> answers, own_leg;
  for (const std::string_view a : parsed->operands) {
    // The section names are tested before the general answers, so that `deln=12` gets the message
    // pointing to the stock options, whatever is_answer_argument would say of it.
    if (check::is_own_leg_argument(a)) {
      own_leg.push_back(a);
    } else if (is_section_answer(a)) {
      return tool::Outcome::bad_input(std::string(a.substr(0, a.find('='))) +
                                      " is what vimtak-size finds: give the stock with "
                                      "--thickness and --width");
    } else if (check::is_answer_argument(a)) {
      answers.push_back(a);
    } else {
      return tool::Outcome::bad_input("unknown argument \"" + std::string(a) + "\"");
    }
  }
  tool::Result<check::CheckInputs> reading = check::read_answer_arguments(answers, 5);
  if (!reading) return reading.outcome();
  // The own leg is read into the inputs that the answers have filled, so this must follow the
  // check that they were read and come before the problem takes its copy of them.
  if (tool::Outcome own = check::read_own_leg_arguments(own_leg, *reading); !own) return own;
  const check::CheckInputs& inputs = *reading;
  // Runs after the words were read as numbers, so a text kept here belongs to a set of answers
  // that was accepted.
  for (const std::string_view a : answers) {
    const std::string_view name = a.substr(0, a.find('='));
    const std::string value(a.substr(a.find('=') + 1));
    if (name == "prpos") options.texts.prpos = value;
    if (name == "gs") options.texts.gs = value;
    if (name == "skr") options.texts.skr = value;
    if (name == "po") options.texts.po = value;
    if (name == "parmat") options.texts.parmat = value;
  }

  const tool::Result<StockRange> thickness = read_stock_range(
      parsed->value("--thickness").value_or(std::string(kDefaultThickness)), "--thickness");
  if (!thickness) return thickness.outcome();
  const tool::Result<StockRange> width =
      read_stock_range(parsed->value("--width").value_or(std::string(kDefaultWidth)), "--width");
  if (!width) return width.outcome();

  Requirements requirements;
  // Without the option the margin keeps the default of Requirements.
  if (parsed->has("--margin")) {
    const std::optional<double> margin = positive(parsed->value("--margin"));
    if (!margin)
      return tool::Outcome::bad_input("--margin \"" + *parsed->value("--margin") +
                                      "\": the margin must be a number above 0");
    requirements.margin = *margin;
  }
  if (parsed->has("--max-dely")) {
    // Empty means no limit on the axle rise. A value that does not read is therefore refused
    // below; left empty, it would drop the limit unnoticed.
    requirements.max_dely = positive(parsed->value("--max-dely"));
    if (!requirements.max_dely)
      return tool::Outcome::bad_input("--max-dely \"" + *parsed->value("--max-dely") +
                                      "\": the axle rise must be a length in mm above 0");
  }
  requirements.screen = parsed->has("--screen");
  requirements.drop = parsed->has("--drop");
  options.problem.emplace(
      SizingProblem{inputs,
                    StockGrid(*thickness, *width, parsed->has("--uniform-thickness"),
                              parsed->has("--uniform-width")),
                    requirements});

  // hardware_concurrency may return 0 when the number is not known, and the search needs at least
  // one thread.
  options.threads = std::max(1u, std::thread::hardware_concurrency());
  if (const std::optional<std::string> jobs = parsed->value("--jobs")) {
    const IntegerToken token = parse_integer_token(*jobs);
    // The range is checked before the cast, since a negative number made unsigned would ask for a
    // huge number of threads.
    if (token.code != 0 || token.value < 1 || token.value > kMostThreads)
      return tool::Outcome::bad_input("-j \"" + *jobs +
                                      "\": the number of threads must be from 1 to " +
                                      std::to_string(kMostThreads));
    options.threads = static_cast<unsigned>(token.value);
  }
  options.exhaustive = parsed->has("--exhaustive");
  options.json = parsed->has("--json") && !parsed->value("--json");
  options.json_file = parsed->value("--json");
  options.answers_file = parsed->value("--answers");
  options.svg_file = parsed->value("--svg");
  return options;
}

// The progress line on a terminal: the designs evaluated so far.
void show_progress(std::uint64_t evaluations) {
  // The carriage return without a newline lets each call overwrite the line before; size_design
  // ends the line once the search is over.
  tool::say_plain("\r" + std::string(tool::program_name()) + ": " + std::to_string(evaluations) +
                  " designs evaluated");
}

// The picture of the design's leg, from its own run.
std::optional<std::string> picture_of(const SizingProblem& problem, const GridDesign& design) {
  // The search hands back evaluations, while the picture is drawn from a run's method and ending,
  // so the design is run once more. The result is empty when the run or the picture gives nothing.
  const std::optional<MethodRun> run = check::run_method(inputs_of(problem, design));
  if (!run) return std::nullopt;
  const std::optional<plot::LegPicture> picture = check::method_picture(run->method, run->ending);
  if (!picture) return std::nullopt;
  return plot::leg_svg(*picture);
}

int size_design(const Options& options) {
  const SizingProblem& problem = *options.problem;
  SearchSettings settings;
  settings.threads = options.threads;
  // Progress is shown only when standard error is a terminal, so that a log it is redirected to
  // does not fill with carriage returns.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  if (terminal) settings.progress = show_progress;
  const SizingAnswer answer =
      options.exhaustive ? every_design(problem, settings) : lightest_design(problem, settings);
  if (terminal) tool::say_plain("\n");

  const SizingReport report{problem, answer, options.exhaustive};
  std::vector<tool::FileContents> files;
  // The JSON file is queued whether or not a design holds, as it can report either; the answers
  // and the picture need a best design.
  if (options.json_file) files.push_back({*options.json_file, size_json(report)});
  if (answer.best) {
    if (options.answers_file)
      files.push_back(
          {*options.answers_file, dialog_answers(problem, options.texts, answer.best->design)});
    if (options.svg_file) {
      if (const std::optional<std::string> svg = picture_of(problem, answer.best->design))
        files.push_back({*options.svg_file, *svg});
    }
  } else if (options.answers_file || options.svg_file) {
    // Only a message: the run goes on to write the JSON file, if asked for, and the report.
    tool::say_error("no design holds: no answers and no picture written");
  }
  // The contents are all built before any file is replaced, and a failure to write them ends the
  // run before the table or the JSON reaches standard output.
  if (const tool::Outcome written = tool::replace_files(files); !written)
    return tool::finish(written);
  return tool::finish(tool::write_output(options.json ? size_json(report) : size_table(report)));
}

}  // namespace

int run_size_program(const std::vector<std::string_view>& arguments) {
  // Comes first so that help and version are answered without passing the checks of options_of.
  if (const auto answered = tool::answer_help_or_version(arguments, kInfo)) return *answered;
  tool::Result<Options> options = options_of(arguments);
  if (!options) return tool::refuse_command_line(kInfo, options.outcome().message());
  return size_design(*options);
}

}  // namespace vimtak::size
