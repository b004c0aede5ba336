/*
 * Turns the sweep's argument words into a SweepOptions record or a refusal with a message, and
 * holds the usage, help and version texts. The words are first split where a value is joined to -j
 * or -o, then sorted into options and operands by the shared parser; the options are taken in the
 * order given, and the operands are judged last, since their meaning depends on whether --merge
 * was among the options. The core count stands apart: the parser is handed its default number of
 * workers by the caller.
 */
#include "sweep/command_line.h"

#include <sched.h>
#include <unistd.h>

#include <optional>

#include "sweep/design_grid.h"
#include "sweep/number_reading.h"
#include "tool/options.h"

namespace vimtak::sweep {
namespace {

// The bound keeps the later cast to int lossless. The help text of -j in kOptions spells out the
// same 4096 and has to change with it.
constexpr std::uint64_t kMostWorkers = 4096;

// Gives nothing for text that is no whole number, for 0 and for a value above `most`: with 4096 as
// the bound, 4096 passes and 4097 does not.
std::optional<std::uint64_t> positive_number(std::string_view text, std::uint64_t most) {
  const std::optional<std::uint64_t> value = read_whole_number(text);
  if (!value || *value == 0 || *value > most) return std::nullopt;
  return value;
}

// The options, as the tools' parser (tool/options.h) reads them. -j and -o also take
// their value in the same word ("-j8", "-oout.csv"), as before the parser was shared.
const tool::OptionRule kOptions[] = {
    {"-j", tool::ValueKind::Required, "--jobs", false, "a whole number from 1 to 4096"},
    {"--max",
     tool::ValueKind::Required,
     {},
     false,
     "a whole number from 1 to 18446744073709551615"},
    {"-o", tool::ValueKind::Required, "--output", false, "a file name, or - for standard output"},
    {"--shard", tool::ValueKind::Required, {}, false, "K/N, two whole numbers with 1 <= K <= N"},
    {"--resume", tool::ValueKind::Required, {}, false, "a file name"},
    {"--merge", tool::ValueKind::Required, {}, false, "a file name"},
    {"--exact"},
    {"--drop"},
    {"--help", tool::ValueKind::None, "-h"},
    {"--version"},
};

// Whether `word` is an option of kOptions that takes the next argument as its value.
bool takes_next_as_value(std::string_view word) {
  // --jobs and --output match through their alias. A word such as "--jobs=8" equals neither name,
  // so the word after it stays free.
  for (const tool::OptionRule& rule : kOptions)
    if ((word == rule.name || word == rule.alias) && rule.value == tool::ValueKind::Required)
      return true;
  return false;
}

// The arguments with a value joined to -j or -o ("-j8") split into two words; a "-"
// before "--" that is no option's value is no file name but an option the sweep does
// not know.
tool::Result<std::vector<std::string_view>> split_words(
    const std::vector<std::string_view>& arguments) {
  std::vector<std::string_view> words;
  bool options_ended = false;
  for (const std::string_view word : arguments) {
    // Looks at the last word already split: after "-o" a "-" is a value and passes, while after
    // "-j8" the last word is "8" and claims nothing.
    const bool a_value = !words.empty() && takes_next_as_value(words.back());
    // Set before the tests below, so that "--" itself and everything after it go through
    // unchanged. In "-o --" the "--" is a value and ends nothing.
    if (!options_ended && !a_value && word == "--") options_ended = true;
    if (!options_ended && !a_value && word == "-")
      return tool::Outcome::bad_input("unknown option -");
    // A bare "-j" has size 2 and waits for the next word; "-j=8" is left whole for the shared
    // parser.
    if (!options_ended && !a_value && word.size() > 2 &&
        (word.starts_with("-j") || word.starts_with("-o")) && word[2] != '=') {
      words.push_back(word.substr(0, 2));
      words.push_back(word.substr(2));
    } else {
      words.push_back(word);
    }
  }
  return words;
}

tool::Outcome refused(std::string message) {
  return tool::Outcome::bad_input(std::move(message));
}

// Meant for a single parse(): the flags and output_option_ build up as options are taken. It keeps
// only a reference to the arguments, which must outlive it.
class Parser {
 public:
  Parser(const std::vector<std::string_view>& arguments, int default_workers)
      : arguments_(arguments) {
    options_.workers = default_workers;
    options_.max_designs = kDefaultDesignLimit;
  }

  tool::Result<SweepOptions> parse() {
    const tool::Result<std::vector<std::string_view>> split = split_words(arguments_);
    if (!split) return split.outcome();
    const tool::Result<tool::ParsedCommandLine> parsed = tool::parse_options(*split, kOptions);
    if (!parsed) return parsed.outcome();
    SweepOptions& o = options_;
    // Answered before any value or operand is examined here, so --help needs no design file.
    o.help = parsed->has("--help");
    o.version = parsed->has("--version");
    if (o.help || o.version) return options_;
    o.exact = parsed->has("--exact");
    o.drop = parsed->has("--drop");
    for (const tool::GivenOption& given : parsed->options) {
      if (tool::Outcome taken = take(given); !taken) return taken;
    }
    // Operands are gathered as merge inputs in either mode; without --merge exactly one must be
    // there, and it becomes the design file.
    for (const std::string_view operand : parsed->operands) o.merge_inputs.emplace_back(operand);
    // Checked after the loop because --merge may stand before or after the options it excludes.
    if (o.merge) {
      if (tool::Outcome checked = check_merge(); !checked) return checked;
      return options_;
    }
    if (o.merge_inputs.size() > 1) return refused("more than one design file given");
    if (o.merge_inputs.empty()) return refused("no design file given");
    o.designs_path = o.merge_inputs.front();
    if (o.results_path.empty()) o.results_path = default_results_path(o.designs_path);
    return options_;
  }

 private:
  // One option of the command line.
  tool::Outcome take(const tool::GivenOption& given) {
    const std::string value = given.value.value_or("");
    // The tests compare with the first names in kOptions, so --jobs has to arrive as "-j" and
    // --output as "-o".
    const std::string_view name = given.name;
    if (name == "-j") {
      const std::optional<std::uint64_t> n = positive_number(value, kMostWorkers);
      if (!n) return refused("-j needs a whole number from 1 to " + std::to_string(kMostWorkers));
      options_.workers = static_cast<int>(*n);
      workers_given_ = true;
    } else if (name == "--max") {
      const std::optional<std::uint64_t> n = positive_number(value, UINT64_MAX);
      if (!n) return refused("--max needs a whole number from 1 to " + std::to_string(UINT64_MAX));
      options_.max_designs = *n;
      max_given_ = true;
    } else if (name == "--shard") {
      const std::optional<Shard> shard = read_shard(value);
      if (!shard) return refused("--shard needs K/N, two whole numbers with 1 <= K <= N");
      options_.shard = *shard;
      shard_given_ = true;
    } else if (name == "-o" || name == "--resume" || name == "--merge") {
      return take_output(name, value, name != "-o");
    }
    // --exact and --drop end here with nothing to do, as parse() has already stored them.
    return tool::Outcome::ok();
  }

  // -o FILE, --resume RESULTS or --merge OUT: the one result file of the run.
  tool::Outcome take_output(std::string_view name, const std::string& value, bool file_only) {
    SweepOptions& o = options_;
    if (file_only && value == "-") return refused(std::string(name) + " needs a file name");
    // The first output option taken is remembered by name and any second one is refused, so resume
    // and merge can't both be set.
    if (!output_option_.empty())
      return refused(std::string(name) + " and " + output_option_ + " cannot be given together");
    output_option_ = name;
    o.results_path = value;
    o.resume = name == "--resume";
    o.merge = name == "--merge";
    return tool::Outcome::ok();
  }

  // A clash with -o or --resume has already been refused in take_output.
  tool::Outcome check_merge() const {
    if (shard_given_ || workers_given_ || max_given_)
      return refused("--merge takes no other option");
    if (options_.merge_inputs.empty()) return refused("--merge needs the files to join after OUT");
    return tool::Outcome::ok();
  }

  const std::vector<std::string_view>& arguments_;
  SweepOptions options_;
  // These flags record that an option was given, which its value can't show: "--max 1000000" may
  // equal the default, yet --merge still refuses it.
  bool shard_given_ = false;
  bool workers_given_ = false;
  bool max_given_ = false;
  std::string output_option_;
};

}  // namespace

tool::Result<SweepOptions> parse_command_line(const std::vector<std::string_view>& arguments,
                                              int default_workers) {
  return Parser(arguments, default_workers).parse();
}

std::string default_results_path(std::string_view designs_path) {
  constexpr std::string_view kCsv = ".csv";
  std::string_view stem = designs_path;
  const std::size_t slash = stem.rfind('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  // The suffix goes only if some file name remains: "runs/a.csv" gives "runs/a.results.csv", but
  // "runs/.csv" gives "runs/.csv.results.csv".
  if (stem.ends_with(kCsv) && stem.size() - kCsv.size() > name_start)
    stem.remove_suffix(kCsv.size());
  return std::string(stem) + ".results.csv";
}

namespace {

constexpr std::string_view kUsage =
    "usage: vimtak-sweep [-j N] [-o FILE] [--max N] [--shard K/N] [--exact] [--drop]\n"
    "                    DESIGNS.csv\n"
    "       vimtak-sweep --resume RESULTS [-j N] [--max N] [--shard K/N] [--exact] [--drop]\n"
    "                    DESIGNS.csv\n"
    "       vimtak-sweep --merge OUT FILE...\n";

// The default of 1000000 is plain text here, while the parser uses kDefaultDesignLimit; change
// both together.
constexpr std::string_view kHelp =
    "  Runs the vimtak calculation for every design of DESIGNS.csv and writes one\n"
    "  CSV row per design to DESIGNS.results.csv.\n"
    "  -j N                 worker processes (default: all cores)\n"
    "  -o FILE              result file, - for standard output\n"
    "  --max N              largest grid accepted (default 1000000 designs)\n"
    "  --shard K/N          only the designs K, K+N, K+2N, ... (shard K of N)\n"
    "  --resume RESULTS     continue an earlier run into RESULTS (or RESULTS.partial)\n"
    "  --merge OUT FILE...  join result files of one grid into OUT, in design order\n"
    "  --exact              add vimtak-check's exact columns to every converged row\n"
    "  --drop               add vimtak-drop's limit and reserve drops to every row\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n";

}  // namespace

const tool::ToolInfo kSweepInfo{"vimtak-sweep", kUsage, kHelp};

std::string usage_line() {
  return std::string(kUsage);
}

std::string usage_text() {
  return std::string(kUsage) + std::string(kHelp);
}

std::string version_text() {
  return tool::version_line(kSweepInfo.name);
}

// Counts the processors this process may run on, so one confined to 4 of 16 gets 4. If that query
// fails, the number online is used, and failing that 1, so the result is at least 1.
int available_cores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return CPU_COUNT(&cores);
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace vimtak::sweep
