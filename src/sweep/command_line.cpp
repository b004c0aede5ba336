#include "sweep/command_line.h"

#include <sched.h>
#include <unistd.h>

#include <optional>

#include "core/version.h"
#include "sweep/design_grid.h"
#include "sweep/number_reading.h"

namespace vimtak::sweep {
namespace {

constexpr std::uint64_t kMostWorkers = 4096;

std::optional<std::uint64_t> positive_number(std::string_view text, std::uint64_t most) {
  const std::optional<std::uint64_t> value = read_whole_number(text);
  if (!value || *value == 0 || *value > most) return std::nullopt;
  return value;
}

// Reads the value of an option given as "-jN", "--jobs=N" or "--jobs N"; advances `at`
// past a separate value.
struct OptionValue {
  bool matched = false;
  std::optional<std::string_view> value;
};

OptionValue option_value(const std::vector<std::string_view>& arguments, std::size_t& at,
                         std::string_view short_name, std::string_view long_name) {
  const std::string_view word = arguments[at];
  const auto separate = [&]() -> OptionValue {
    if (at + 1 == arguments.size()) return {true, std::nullopt};
    return {true, arguments[++at]};
  };
  if (!short_name.empty() && word == short_name) return separate();
  if (!short_name.empty() && word.starts_with(short_name))
    return {true, word.substr(short_name.size())};
  if (!long_name.empty() && word == long_name) return separate();
  if (!long_name.empty() && word.starts_with(std::string(long_name) + "="))
    return {true, word.substr(long_name.size() + 1)};
  return {};
}

class Parser {
 public:
  Parser(const std::vector<std::string_view>& arguments, int default_workers)
      : arguments_(arguments) {
    line_.options.workers = default_workers;
    line_.options.max_designs = kDefaultDesignLimit;
  }

  CommandLine parse() {
    // --help or --version ends the reading: nothing after it counts.
    for (std::size_t at = 0; at < arguments_.size() && line_.error.empty() && !line_.options.help &&
                             !line_.options.version;
         ++at)
      take(at);
    SweepOptions& o = line_.options;
    if (!line_.error.empty() || o.help || o.version) return line_;
    if (o.merge)
      check_merge();
    else if (more_than_one_file_)
      line_.error = "more than one design file given";
    else if (o.designs_path.empty())
      line_.error = "no design file given";
    else if (o.results_path.empty())
      o.results_path = default_results_path(o.designs_path);
    return line_;
  }

 private:
  void take(std::size_t& at) {
    const std::string_view word = arguments_[at];
    if (options_ended_ || !word.starts_with('-')) return take_file(word);
    if (word == "--")
      options_ended_ = true;
    else if (word == "-h" || word == "--help")
      line_.options.help = true;
    else if (word == "--version")
      line_.options.version = true;
    else if (word == "--exact")
      line_.options.exact = true;
    else if (word == "--drop")
      line_.options.drop = true;
    else if (const OptionValue jobs = option_value(arguments_, at, "-j", "--jobs"); jobs.matched)
      take_count(jobs, "-j", kMostWorkers, [&](std::uint64_t n) {
        line_.options.workers = static_cast<int>(n);
        workers_given_ = true;
      });
    else if (const OptionValue max = option_value(arguments_, at, "", "--max"); max.matched)
      take_count(max, "--max", UINT64_MAX, [&](std::uint64_t n) {
        line_.options.max_designs = n;
        max_given_ = true;
      });
    else if (const OptionValue output = option_value(arguments_, at, "-o", "--output");
             output.matched)
      take_output(output, "-o", false);
    else if (const OptionValue shard = option_value(arguments_, at, "", "--shard"); shard.matched)
      take_shard(shard);
    else if (const OptionValue resume = option_value(arguments_, at, "", "--resume");
             resume.matched)
      take_output(resume, "--resume", true);
    else if (const OptionValue merge = option_value(arguments_, at, "", "--merge"); merge.matched)
      take_output(merge, "--merge", true);
    else
      line_.error = "unknown option " + std::string(word);
  }

  void take_file(std::string_view word) {
    line_.options.merge_inputs.emplace_back(word);
    if (!line_.options.designs_path.empty())
      more_than_one_file_ = true;
    else
      line_.options.designs_path = word;
  }

  template <typename Store>
  void take_count(const OptionValue& option, std::string_view name, std::uint64_t most,
                  Store store) {
    const std::optional<std::uint64_t> n =
        option.value ? positive_number(*option.value, most) : std::nullopt;
    if (!n)
      line_.error = std::string(name) + " needs a whole number from 1 to " + std::to_string(most);
    else
      store(*n);
  }

  // -o FILE, --resume RESULTS or --merge OUT: the one result file of the run.
  void take_output(const OptionValue& option, std::string_view name, bool file_only) {
    SweepOptions& o = line_.options;
    if (!option.value || option.value->empty() || (file_only && *option.value == "-")) {
      line_.error = std::string(name) + " needs a file name" +
                    (file_only ? "" : ", or - for standard output");
      return;
    }
    if (!output_option_.empty()) {
      line_.error = output_option_ == name ? std::string(name) + " is given twice"
                                           : std::string(name) + " and " + output_option_ +
                                                 " cannot be given together";
      return;
    }
    output_option_ = name;
    o.results_path = *option.value;
    o.resume = name == "--resume";
    o.merge = name == "--merge";
  }

  void take_shard(const OptionValue& option) {
    const std::optional<Shard> shard = option.value ? read_shard(*option.value) : std::nullopt;
    if (!shard)
      line_.error = "--shard needs K/N, two whole numbers with 1 <= K <= N";
    else
      line_.options.shard = *shard;
    shard_given_ = true;
  }

  void check_merge() {
    if (shard_given_ || workers_given_ || max_given_)
      line_.error = "--merge takes no other option";
    else if (line_.options.merge_inputs.empty())
      line_.error = "--merge needs the files to join after OUT";
  }

  const std::vector<std::string_view>& arguments_;
  CommandLine line_;
  bool options_ended_ = false;
  bool more_than_one_file_ = false;
  bool shard_given_ = false;
  bool workers_given_ = false;
  bool max_given_ = false;
  std::string output_option_;
};

}  // namespace

CommandLine parse_command_line(const std::vector<std::string_view>& arguments,
                               int default_workers) {
  return Parser(arguments, default_workers).parse();
}

std::string default_results_path(std::string_view designs_path) {
  constexpr std::string_view kCsv = ".csv";
  std::string_view stem = designs_path;
  const std::size_t slash = stem.rfind('/');
  const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  if (stem.ends_with(kCsv) && stem.size() - kCsv.size() > name_start)
    stem.remove_suffix(kCsv.size());
  return std::string(stem) + ".results.csv";
}

std::string usage_line() {
  return "usage: vimtak-sweep [-j N] [-o FILE] [--max N] [--shard K/N] DESIGNS.csv\n"
         "       vimtak-sweep --resume RESULTS [-j N] [--max N] [--shard K/N] DESIGNS.csv\n"
         "       vimtak-sweep --merge OUT FILE...\n";
}

std::string usage_text() {
  return usage_line() +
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
}

std::string version_text() {
  return std::string("vimtak-sweep ") + kVersion + "\n";
}

int available_cores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return CPU_COUNT(&cores);
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace vimtak::sweep
