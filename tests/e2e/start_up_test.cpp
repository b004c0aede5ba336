// Every program's start-up under what a user's environment may leave it, the real
// programs run as a user runs them:
//   - a file-size limit (ulimit -f) with SIGXFSZ at its default, as a shell leaves it:
//     a file that outgrows the limit is a failed write, reported with the tool's
//     status 1 and a message, never a death by SIGXFSZ (a shell's status 153);
//   - a library loaded before main (LD_PRELOAD) that leaves the arithmetic disturbed:
//     53-bit x87 significands, rounding toward zero, SSE flush to zero and denormals as
//     zero. Every calculating program sets its own arithmetic at its start, so its
//     bytes are those of a run without the library.
// vimtak itself is linked statically in the usual build: nothing is loaded before its
// main, so a preloaded library cannot reach it, and the kernel starts it with the
// default arithmetic. Its start-up is the same code in vimtak linked dynamically, which
// a preloaded library does reach; both are run here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/bytes_compare.h"
#include "support/temp_dir.h"
#include "tool/child_process.h"

namespace vimtak::testing {
namespace {

namespace fs = std::filesystem;
using tool::ChildEnd;
using tool::ChildProcess;

const std::string kGolden = VIMTAK_GOLDEN_DIR;

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Environment {
  std::optional<long> file_size_limit;  // bytes, as `ulimit -f` sets one
  bool disturbed_arithmetic = false;    // the library preloaded
};

const Environment kDisturbed{std::nullopt, true};

struct ProgramEnd {
  ChildEnd end;
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;  // what the working directory holds afterwards
  int disturbed_starts = 0;  // processes in which the preloaded library's constructor ran

  // The file `name` of the working directory; empty when there is none.
  std::string file(const std::string& name) const {
    const auto found = files.find(name);
    return found == files.end() ? std::string() : found->second;
  }
};

// Runs `program` with `arguments` in a fresh directory holding `files`, with `input`
// on standard input.
ProgramEnd run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& files, const std::string& input,
                       const Environment& environment) {
  const TempDir dir("vimtak-start-up-test");
  const fs::path work = dir.path() / "work";
  fs::create_directory(work);
  for (const auto& [name, bytes] : files) std::ofstream(work / name, std::ios::binary) << bytes;
  const fs::path in = dir.path() / "stdin";
  const fs::path out = dir.path() / "stdout";
  const fs::path err = dir.path() / "stderr";
  const fs::path mark = dir.path() / "disturbed";
  std::ofstream(in, std::ios::binary) << input;
  std::vector<std::string> words = {fs::path(program).filename().string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  auto child = ChildProcess::start([&]() -> int {
    if (::chdir(work.c_str()) != 0) return 126;
    const int in_fd = ::open(in.c_str(), O_RDONLY);
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0) return 126;
    ::dup2(in_fd, STDIN_FILENO);
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(err_fd, STDERR_FILENO);
    if (environment.file_size_limit) {
      const auto bytes = static_cast<rlim_t>(*environment.file_size_limit);
      const rlimit limit{bytes, bytes};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 125;
    }
    if (environment.disturbed_arithmetic) {
      ::setenv("LD_PRELOAD", VIMTAK_DISTURBED_ARITHMETIC, 1);
      // A sanitizer build's run-time wants to be the first library loaded; the preloaded
      // one comes before it here on purpose.
      const char* asan = std::getenv("ASAN_OPTIONS");
      ::setenv(
          "ASAN_OPTIONS",
          ((asan != nullptr ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0")
              .c_str(),
          1);
      ::setenv("VIMTAK_DISTURBED_MARK", mark.c_str(), 1);
    }
    tool::exec_in_child(program, words);  // SIGXFSZ at its default, as a shell leaves it
  });
  EXPECT_TRUE(child.is_ok());
  ProgramEnd run;
  if (!child.is_ok()) return run;
  run.end = child->wait();
  run.out = file_text(out);
  run.err = file_text(err);
  for (const auto& entry : fs::directory_iterator(work))
    run.files[entry.path().filename().string()] = file_text(entry.path());
  std::istringstream marks(file_text(mark));
  for (std::string line; std::getline(marks, line);) ++run.disturbed_starts;
  return run;
}

std::string ended(const ChildEnd& end) {
  if (!end.by_signal()) return "exit status " + std::to_string(end.exit_status);
  return "killed by signal " + std::to_string(end.signal) + " (status " +
         std::to_string(end.shell_status()) + " in a shell)";
}

const std::vector<std::string> kTypicalAnswers = {
    "prpos=1", "gs=600", "skr=10", "po=2", "parmat=3", "deln=20", "delk=12", "bn=60", "bk=40"};

std::vector<std::string> with_typical_answers(std::vector<std::string> words) {
  words.insert(words.end(), kTypicalAnswers.begin(), kTypicalAnswers.end());
  return words;
}

// A small grid for the sweep: the typical design at five thicknesses, and a thin spring
// that folds over.
const std::string kDesigns =
    "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n"
    "1,600,10,2,3,20:22:0.5,12,60,40\n"
    "0,1450,11,1.8,3,9,8,30,30\n";

// A small stock grid for the sizing, with the reserve drop and an axle rise asked for,
// so that two heavier designs hold with another binding requirement and the JSON runs
// past the limit below.
// `coarse`: a coarser grid, where the bytes alone are compared.
std::vector<std::string> sizing(std::vector<std::string> words, bool coarse = false) {
  const std::vector<std::string> grid = {"prpos=1",
                                         "gs=600",
                                         "skr=10",
                                         "po=2",
                                         "parmat=3",
                                         "--thickness",
                                         coarse ? "22:40:6" : "10:40:4",
                                         "--width",
                                         coarse ? "30:90:20" : "30:90:10",
                                         "--drop",
                                         "--max-dely",
                                         "80"};
  words.insert(words.end(), grid.begin(), grid.end());
  return words;
}

// --- A file-size limit ---------------------------------------------------------------

struct LimitCase {
  const char* name;
  std::string program;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> files;
  std::string target;  // the file that outgrows the limit; empty: standard output
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<LimitCase> limit_cases() {
  const std::map<std::string, std::string> designs = {{"designs.csv", kDesigns}};
  const std::map<std::string, std::string> report = {
      {"typical.report", file_text(kGolden + "/typical.report")}};
  return {
      {"check_json_file",
       VIMTAK_CHECK_BINARY,
       with_typical_answers({"--json=check.json"}),
       {},
       "check.json"},
      {"check_picture",
       VIMTAK_CHECK_BINARY,
       with_typical_answers({"--svg", "leg.svg"}),
       {},
       "leg.svg"},
      {"check_json_on_standard_output",
       VIMTAK_CHECK_BINARY,
       with_typical_answers({"--json"}),
       {},
       ""},
      {"sweep_results",
       VIMTAK_SWEEP_BINARY,
       {"-j", "2", "designs.csv"},
       designs,
       "designs.results.csv"},
      {"sweep_results_on_standard_output",
       VIMTAK_SWEEP_BINARY,
       {"-j", "2", "-o", "-", "designs.csv"},
       designs,
       ""},
      {"plot_picture", VIMTAK_PLOT_BINARY, {"typical.report", "leg.svg"}, report, "leg.svg"},
      {"drop_time_history",
       VIMTAK_DROP_BINARY,
       with_typical_answers({"--csv", "history.csv"}),
       {},
       "history.csv"},
      {"size_json_file",
       VIMTAK_SIZE_BINARY,
       sizing({"-j", "2", "--json=size.json"}),
       {},
       "size.json"},
      {"size_picture",
       VIMTAK_SIZE_BINARY,
       sizing({"-j", "2", "--svg", "leg.svg"}, true),
       {},
       "leg.svg"},
      {"size_json_on_standard_output", VIMTAK_SIZE_BINARY, sizing({"-j", "2", "--json"}), {}, ""},
  };
}

class FileSizeLimit : public ::testing::TestWithParam<LimitCase> {};

// Standard output is a file in the same folder, under the same limit. The limit of
// 1024 bytes lets each file start and stops it part of the way.
TEST_P(FileSizeLimit, AFileBeyondItIsAFailedWriteWithStatusOneNeverADeathBySignal) {
  const LimitCase& c = GetParam();
  const ProgramEnd unlimited = run_program(c.program, c.arguments, c.files, "", {});
  ASSERT_TRUE(unlimited.end.exited_with(0)) << ended(unlimited.end) << "\n" << unlimited.err;
  const std::string whole = c.target.empty() ? unlimited.out : unlimited.file(c.target);
  ASSERT_GT(whole.size(), 1024u) << "the file outgrows the limit";

  const ProgramEnd limited =
      run_program(c.program, c.arguments, c.files, "", Environment{1024, false});
  EXPECT_FALSE(limited.end.by_signal()) << ended(limited.end);
  EXPECT_TRUE(limited.end.exited_with(1)) << ended(limited.end) << "\n" << limited.err;
  EXPECT_NE(limited.err.find("File too large"), std::string::npos) << limited.err;
  if (c.target.empty()) {
    EXPECT_EQ(limited.out, whole.substr(0, 1024)) << "as far as the limit let it";
  } else {
    EXPECT_NE(limited.err.find(c.target), std::string::npos) << limited.err;
    EXPECT_EQ(limited.files.count(c.target), 0u) << "no part of a file under the target's name";
    EXPECT_EQ(limited.out, "") << "nothing on standard output after a failed write";
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, FileSizeLimit, ::testing::ValuesIn(limit_cases()),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                           return std::string(info.param.name);
                         });

// --- A disturbed arithmetic ------------------------------------------------------------

// The reference cases of vimtak that compute (those that stop with a run-time error
// name code addresses of their own build): console, report and status as recorded,
// from vimtak linked dynamically and from vimtak as built.
struct GoldenRun {
  std::string name;    // of the reference case
  std::string vimtak;  // how vimtak is linked
  std::string program;
  int disturbed_starts;  // whether the library reaches the program
};

void PrintTo(const GoldenRun& c, std::ostream* out) {
  *out << c.name << " " << c.vimtak;
}

std::vector<GoldenRun> golden_runs() {
  std::vector<GoldenRun> runs;
  for (const char* name :
       {"typical", "mat3_max", "mat1_op", "end_trial1", "end_notconv", "fold_steel_thin"}) {
    runs.push_back({name, "linked_dynamically", VIMTAK_DYNAMIC_BINARY, 1});
    runs.push_back({name, "as_built", VIMTAK_BINARY, VIMTAK_LINKED_STATICALLY ? 0 : 1});
  }
  return runs;
}

class DisturbedArithmeticGolden : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(DisturbedArithmeticGolden, VimtakGivesTheReferenceBytes) {
  const GoldenRun& c = GetParam();
  const std::string golden = kGolden + "/" + c.name;
  const ProgramEnd run = run_program(c.program, {}, {}, file_text(golden + ".in"), kDisturbed);
  EXPECT_EQ(run.disturbed_starts, c.disturbed_starts) << "the library before main";
  EXPECT_TRUE(run.end.exited_with(std::stoi(file_text(golden + ".rc")))) << ended(run.end);
  EXPECT_TRUE(SameBytes(file_text(golden + ".out"), run.out));
  EXPECT_TRUE(SameBytes(file_text(golden + ".report"), run.file("vimtak.out")));
}

INSTANTIATE_TEST_SUITE_P(Golden, DisturbedArithmeticGolden, ::testing::ValuesIn(golden_runs()),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) {
                           return info.param.name + "_" + info.param.vimtak;
                         });

// vimtak prints few digits, so that a disturbed arithmetic shows in its bytes only near
// a decision. At a root thickness of 20.13767601047228 mm the typical design's search
// accepts trial 118 (Pymax 741 kg); at 20.1376760104722 mm, 8e-14 mm less, it accepts
// trial 119 (Pymax 733 kg), by a margin that 53-bit significands rounded toward zero
// undo. The reference is the statically linked vimtak.
std::string typical_with_root_thickness(const std::string& deln) {
  return "1\n600\n10\n2\n3\n" + deln + "\n12\n60\n40\n";
}

TEST(DisturbedArithmetic, VimtakAtTheEdgeOfATrialGivesTheBytesOfAnUndisturbedRun) {
  for (const std::string deln : {"20.1376760104722", "20.13767601047228"}) {
    SCOPED_TRACE("deln " + deln);
    const std::string input = typical_with_root_thickness(deln);
    const ProgramEnd reference = run_program(VIMTAK_BINARY, {}, {}, input, {});
    const ProgramEnd disturbed = run_program(VIMTAK_DYNAMIC_BINARY, {}, {}, input, kDisturbed);
    EXPECT_EQ(disturbed.disturbed_starts, 1) << "the library ran before main";
    EXPECT_TRUE(reference.end.exited_with(0)) << ended(reference.end);
    EXPECT_TRUE(disturbed.end.exited_with(0)) << ended(disturbed.end);
    EXPECT_TRUE(SameBytes(reference.out, disturbed.out));
    EXPECT_TRUE(SameBytes(reference.file("vimtak.out"), disturbed.file("vimtak.out")));
  }
  // The two thicknesses do lie on either side of the decision.
  const auto design_load_line = [](const ProgramEnd& run) {
    const std::string report = run.file("vimtak.out");
    const std::size_t at = report.find("Pymax=");
    return at == std::string::npos ? std::string() : report.substr(at, 12);
  };
  EXPECT_EQ(design_load_line(run_program(VIMTAK_BINARY, {}, {},
                                         typical_with_root_thickness("20.1376760104722"), {})),
            "Pymax=  733 ");
  EXPECT_EQ(design_load_line(run_program(VIMTAK_BINARY, {}, {},
                                         typical_with_root_thickness("20.13767601047228"), {})),
            "Pymax=  741 ");
}

// The tools print every number as the shortest text that reads back to the same double,
// so a single rounding shows; the reference is the same command without the library.
struct ToolCase {
  const char* name;
  std::string program;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> files;
  std::string output;  // the file compared beside standard output, if any
};

void PrintTo(const ToolCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<ToolCase> tool_cases() {
  return {
      {"check_table", VIMTAK_CHECK_BINARY, kTypicalAnswers, {}, ""},
      {"check_json", VIMTAK_CHECK_BINARY, with_typical_answers({"--json"}), {}, ""},
      {"check_edge_of_a_trial",
       VIMTAK_CHECK_BINARY,
       {"--json", "prpos=1", "gs=600", "skr=10", "po=2", "parmat=3", "deln=20.1376760104722",
        "delk=12", "bn=60", "bk=40"},
       {},
       ""},
      {"sweep",
       VIMTAK_SWEEP_BINARY,
       {"-j", "2", "designs.csv"},
       {{"designs.csv", kDesigns}},
       "designs.results.csv"},
      {"sweep_exact",
       VIMTAK_SWEEP_BINARY,
       {"--exact", "-j", "2", "designs.csv"},
       {{"designs.csv", kDesigns}},
       "designs.results.csv"},
      {"drop_json", VIMTAK_DROP_BINARY, with_typical_answers({"--json"}), {}, ""},
      {"drop_on_the_method_curve",
       VIMTAK_DROP_BINARY,
       with_typical_answers({"--curve", "method", "--json"}),
       {},
       ""},
      {"drop_time_history",
       VIMTAK_DROP_BINARY,
       with_typical_answers({"--csv", "history.csv"}),
       {},
       "history.csv"},
      // On the main thread alone, whose arithmetic the start-up sets, and on workers,
      // which set their own.
      {"size_one_thread", VIMTAK_SIZE_BINARY, sizing({"-j", "1", "--json"}, true), {}, ""},
      {"size_threads",
       VIMTAK_SIZE_BINARY,
       sizing({"-j", "3", "--json", "--answers", "design.txt"}, true),
       {},
       "design.txt"},
  };
}

class DisturbedArithmeticTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(DisturbedArithmeticTools, GiveTheBytesOfAnUndisturbedRun) {
  const ToolCase& c = GetParam();
  const ProgramEnd reference = run_program(c.program, c.arguments, c.files, "", {});
  const ProgramEnd disturbed = run_program(c.program, c.arguments, c.files, "", kDisturbed);
  EXPECT_EQ(reference.disturbed_starts, 0);
  EXPECT_EQ(disturbed.disturbed_starts, 1) << "the library ran before main";
  ASSERT_TRUE(reference.end.exited_with(0)) << ended(reference.end) << "\n" << reference.err;
  EXPECT_TRUE(disturbed.end.exited_with(0)) << ended(disturbed.end) << "\n" << disturbed.err;
  EXPECT_TRUE(SameBytes(reference.out, disturbed.out));
  if (!c.output.empty()) {
    ASSERT_EQ(reference.files.count(c.output), 1u);
    EXPECT_TRUE(SameBytes(reference.files.at(c.output), disturbed.file(c.output)));
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, DisturbedArithmeticTools, ::testing::ValuesIn(tool_cases()),
                         [](const ::testing::TestParamInfo<ToolCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vimtak::testing
