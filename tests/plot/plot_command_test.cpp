// Runs the real vimtak-plot in a fresh directory and checks its exit status, its
// error line and the files it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fixture_files.h"
#include "xml_tree.h"

namespace vimtak::plot {
namespace {

namespace fs = std::filesystem;
using testing::fixture_path;
using testing::parse_xml;

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

std::string file_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class PlotCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    base_ = fs::temp_directory_path() /
            ("vimtak-plot-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    work_ = base_ / "work";
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(base_); }

  void copy_fixture(const std::string& fixture, const std::string& as) {
    fs::create_directories((work_ / as).parent_path());
    fs::copy_file(fixture_path(fixture), work_ / as);
  }

  // Runs the program with `arguments` after the shell commands `setup`.
  Outcome run(const std::vector<std::string>& arguments, const std::string& setup = "",
              const fs::path& program = VIMTAK_PLOT_BINARY) {
    std::string command = "cd " + quoted(work_.string()) + " && " + setup + quoted(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " >" + quoted((base_ / "out.txt").string());
    command += " 2>" + quoted((base_ / "err.txt").string());
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, file_text(base_ / "out.txt"),
            file_text(base_ / "err.txt")};
  }

  // Every path under the working directory, relative to it.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(work_))
      names.insert(fs::relative(entry.path(), work_).string());
    return names;
  }

  fs::path base_;
  fs::path work_;
};

// The paths and every folder above them.
std::set<std::string> with_folders(const std::set<std::string>& paths) {
  std::set<std::string> all;
  for (fs::path path : paths) {
    for (; !path.empty(); path = path.parent_path()) all.insert(path.string());
  }
  return all;
}

struct NamingCase {
  const char* what;
  const char* report;  // where the fixture is put
  std::vector<std::string> arguments;
  const char* svg;  // the picture expected
};

TEST_F(PlotCommand, NamesThePictureAfterTheReport) {
  const NamingCase cases[] = {
      {"both by default", "vimtak.out", {}, "vimtak.svg"},
      {"the report named", "run.report", {"run.report"}, "run.svg"},
      {"a report in a folder", "runs/leg.out", {"runs/leg.out"}, "runs/leg.svg"},
      {"a report without extension", "leg", {"leg"}, "leg.svg"},
      {"both named",
       "vimtak.out",
       {"vimtak.out", "pictures.d/leg one.svg"},
       "pictures.d/leg one.svg"},
  };
  for (const NamingCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(work_);
    fs::create_directories(work_ / "pictures.d");
    copy_fixture("small.report", c.report);
    const Outcome result = run(c.arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const auto svg = parse_xml(file_text(work_ / c.svg));
    EXPECT_TRUE(svg.well_formed()) << svg.error;
    EXPECT_EQ(svg.with_class("leg-deflected").size(), 1u);
    EXPECT_EQ(files(), with_folders({c.report, c.svg, "pictures.d"}));
  }
}

TEST_F(PlotCommand, LeavesOnlyTheReportAndThePicture) {
  copy_fixture("typical.report", "vimtak.out");
  ASSERT_EQ(run({}).status, 0);
  EXPECT_EQ(files(), (std::set<std::string>{"vimtak.out", "vimtak.svg"}));
  EXPECT_EQ(file_text(work_ / "vimtak.out"), file_text(fixture_path("typical.report")));
}

// A run that fails leaves a picture already there byte for byte as it was, and no
// temporary file beside it.
TEST_F(PlotCommand, AFailedRunLeavesAnExistingPictureAsItWas) {
  const std::string old_picture = "<svg>the picture of an earlier run</svg>\n";
  // Another user runs a copy of the program, so that the build's folder need not be
  // open to that user.
  const fs::path bin = base_ / "bin";
  fs::create_directories(bin);
  fs::copy_file(VIMTAK_PLOT_BINARY, bin / "vimtak-plot");
  fs::permissions(base_, fs::perms::all);
  fs::permissions(bin, fs::perms::all);
  struct Case {
    const char* what;
    const char* report;
    std::string setup;
    std::string message;
  };
  const bool root = ::geteuid() == 0;
  const std::string unprivileged =
      root ? "setpriv --reuid=65534 --regid=65534 --clear-groups -- " : "";
  const Case cases[] = {
      {"a malformed report", "malformed_row.report", "",
       "vimtak-plot: vimtak.out:31: malformed point-table row: point 5 and eight numbers "
       "expected\n"},
      {"a file-size limit", "typical.report", quoted(VIMTAK_FILE_SIZE_LIMITED) + " 1024 ",
       "vimtak-plot: cannot write the picture 'vimtak.svg': File too large\n"},
      {"a folder the user may not write", "typical.report", "chmod 0555 . && " + unprivileged,
       "vimtak-plot: cannot write the picture 'vimtak.svg': Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(work_, fs::perms::all);
    fs::remove_all(work_);
    fs::create_directories(work_);
    fs::permissions(work_, fs::perms::all);
    copy_fixture(c.report, "vimtak.out");
    std::ofstream(work_ / "vimtak.svg", std::ios::binary) << old_picture;
    const Outcome result = run({}, c.setup, bin / "vimtak-plot");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(file_text(work_ / "vimtak.svg"), old_picture);
    EXPECT_EQ(files(), (std::set<std::string>{"vimtak.out", "vimtak.svg"}));
  }
  fs::permissions(work_, fs::perms::all);
}

const std::string kUsageLine = "usage: vimtak-plot [REPORT [SVG]] | REPORT... -o SVG\n";

TEST_F(PlotCommand, AnswersHelpAndVersionAndTouchesNothing) {
  copy_fixture("small.report", "vimtak.out");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"-h"}, {"vimtak.out", "--help", "--version"}}) {
    const Outcome help = run(arguments);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with(kUsageLine)) << help.out;
    EXPECT_NE(help.out.find("\n  -o SVG "), std::string::npos);
    EXPECT_NE(help.out.find("\n  --version "), std::string::npos);
    EXPECT_EQ(help.err, "");
  }
  const Outcome version = run({"--version", "--help"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vimtak-plot " + std::string(VIMTAK_VERSION) + "\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(files(), (std::set<std::string>{"vimtak.out"}));
}

// Several reports with -o: one sheet, a panel each, named after its report.
TEST_F(PlotCommand, DrawsSeveralReportsOnOneSheet) {
  copy_fixture("small.report", "a/vimtak.out");
  copy_fixture("typical.report", "b/vimtak.out");
  fs::create_directories(work_ / "c");
  fs::copy_file(std::string(VIMTAK_PLOT_GOLDEN) + "/end_notconv.report", work_ / "c/vimtak.out");
  const Outcome result = run({"a/vimtak.out", "b/vimtak.out", "c/vimtak.out", "-o", "both.svg"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const auto svg = parse_xml(file_text(work_ / "both.svg"));
  ASSERT_TRUE(svg.well_formed()) << svg.error;
  const auto headings = svg.with_class("panel-heading");
  ASSERT_EQ(headings.size(), 3u);
  EXPECT_EQ(headings[0]->text, "a/vimtak.out: Pymax = 612 кг");
  EXPECT_EQ(headings[1]->text, "b/vimtak.out: Pymax = 733 кг");
  // A search that gave up found no design load to name.
  EXPECT_EQ(headings[2]->text, "c/vimtak.out: поиск нагрузки не сошелся");
  EXPECT_EQ(files(), with_folders({"a/vimtak.out", "b/vimtak.out", "c/vimtak.out", "both.svg"}));
  // One report with -o is drawn as it is without.
  ASSERT_EQ(run({"b/vimtak.out", "-o", "one.svg"}).status, 0);
  ASSERT_EQ(run({"b/vimtak.out"}).status, 0);
  EXPECT_EQ(file_text(work_ / "one.svg"), file_text(work_ / "b/vimtak.svg"));
}

// "-" as the picture is standard output; after "--" every argument is a file, also
// one whose name starts with "-".
TEST_F(PlotCommand, WritesToStandardOutputAndTakesFileNamesAfterTheOptionsEnd) {
  copy_fixture("typical.report", "vimtak.out");
  ASSERT_EQ(run({}).status, 0);
  const std::string picture = file_text(work_ / "vimtak.svg");
  fs::remove(work_ / "vimtak.svg");
  const Outcome piped = run({"vimtak.out", "-"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out, picture);
  const Outcome sheet = run({"-o", "-"});
  EXPECT_EQ(sheet.status, 0);
  EXPECT_EQ(sheet.out, picture);
  EXPECT_EQ(files(), (std::set<std::string>{"vimtak.out"}));

  fs::rename(work_ / "vimtak.out", work_ / "-leg.out");
  const Outcome dashed = run({"--", "-leg.out"});
  EXPECT_EQ(dashed.status, 0);
  EXPECT_EQ(dashed.err, "");
  EXPECT_EQ(file_text(work_ / "-leg.svg"), picture);
  EXPECT_EQ(run({"-o", "-", "--", "-leg.out"}).out, picture);
  // A report called "-" is no picture: standard output is never the report's file.
  fs::rename(work_ / "-leg.out", work_ / "-");
  EXPECT_EQ(run({"--", "-", "-"}).out, picture);
}

// A failed write to standard output is said, with status 1.
TEST_F(PlotCommand, SaysAFailedWriteToStandardOutput) {
  copy_fixture("typical.report", "vimtak.out");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--help"}, "vimtak-plot: cannot write to standard output: No space left on device\n"},
      {{"--version"}, "vimtak-plot: cannot write to standard output: No space left on device\n"},
      {{"vimtak.out", "-"}, "vimtak-plot: cannot write the picture '-': No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    std::string command = "cd " + quoted(work_.string()) + " && " + quoted(VIMTAK_PLOT_BINARY);
    for (const std::string& argument : c.arguments) command += " " + quoted(argument);
    command += " >/dev/full 2>" + quoted((base_ / "err.txt").string());
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    EXPECT_EQ(file_text(base_ / "err.txt"), c.message);
  }
  EXPECT_EQ(files(), (std::set<std::string>{"vimtak.out"}));
}

// A report converted to UTF-8 as README shows gives the very picture of the original.
TEST_F(PlotCommand, DrawsAReportConvertedToUtf8) {
  copy_fixture("typical.report", "vimtak.out");
  ASSERT_EQ(run({"vimtak.out", "original.svg"}).status, 0);
  const Outcome result = run({"utf8.out"}, "iconv -f CP866 -t UTF-8 vimtak.out >utf8.out && ");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  ASSERT_NE(file_text(work_ / "utf8.out"), file_text(work_ / "vimtak.out"));
  EXPECT_EQ(file_text(work_ / "utf8.svg"), file_text(work_ / "original.svg"));
}

// A plot stopped by a signal at the worst moment: the picture written whole to its
// hidden temporary file beside the target, not yet renamed over it. A scheduler's
// cancel (SIGTERM), a Ctrl-C (SIGINT) or a hang-up (SIGHUP) can come at any instant;
// the test makes the instant that one. It traces the real program (ptrace, as a
// debugger does) and lets it run system call by system call until it enters the
// fsync of the temporary file, which comes after the last write to it and before the
// rename. There the test checks that the temporary holds the whole picture, sends the
// signal to the program's process group as a terminal or a scheduler sends it, and
// lets the program run on untraced. Nothing of the program is changed.
class HeldPlot {
 public:
  HeldPlot(const fs::path& work, const fs::path& err) {
    const std::string program = VIMTAK_PLOT_BINARY;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      // As a foreground job meets them, whatever the test runner was started with.
      for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err_fd < 0 || ::dup2(err_fd, STDERR_FILENO) < 0 || ::chdir(work.c_str()) != 0)
        ::_exit(126);
      ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);
    int status = 0;
    // The tracee stops at its exec.
    traced_ =
        ::waitpid(pid_, &status, 0) == pid_ && WIFSTOPPED(status) &&
        ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0;
  }
  HeldPlot(const HeldPlot&) = delete;
  HeldPlot& operator=(const HeldPlot&) = delete;
  ~HeldPlot() {
    if (!ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool traced() const { return traced_; }

  // Runs the program until it enters the system call `number`; false when it ends first.
  bool run_to_entry_of(long number) {
    int passed_on = 0;
    for (;;) {
      if (::ptrace(PTRACE_SYSCALL, pid_, nullptr, passed_on) != 0) return false;
      passed_on = 0;
      int status = 0;
      if (::waitpid(pid_, &status, 0) != pid_ || !WIFSTOPPED(status)) {
        ended_ = true;
        return false;
      }
      if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
        passed_on = WSTOPSIG(status);  // a signal of its own, delivered as it came
        continue;
      }
      __ptrace_syscall_info info{};
      if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) > 0 &&
          info.op == PTRACE_SYSCALL_INFO_ENTRY && static_cast<long>(info.entry.nr) == number)
        return true;
    }
  }

  // Sends `signal` to the whole process group, lets the program go untraced and waits
  // for its end; the wait status.
  int signal_group_and_release(int signal) {
    ::kill(-pid_, signal);
    ::ptrace(PTRACE_DETACH, pid_, nullptr, 0);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  bool traced_ = false;
  bool ended_ = false;
};

TEST_F(PlotCommand, AStopSignalBeforeTheRenameLeavesNoTemporaryFile) {
  copy_fixture("typical.report", "vimtak.out");
  ASSERT_EQ(run({"vimtak.out", "../expected.svg"}).status, 0);
  const std::string picture = file_text(base_ / "expected.svg");
  const std::string old_picture = "<svg>the picture of an earlier run</svg>\n";
  struct Case {
    int signal;
    bool old_picture;  // a picture of an earlier run stands where the new one goes
  };
  for (const Case c :
       {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGHUP, true}, Case{SIGTERM, false}}) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.old_picture ? ", over a picture" : ""));
    fs::remove_all(work_);
    copy_fixture("typical.report", "vimtak.out");
    if (c.old_picture) std::ofstream(work_ / "vimtak.svg", std::ios::binary) << old_picture;
    const std::set<std::string> before = files();
    HeldPlot plot(work_, base_ / "err.txt");
    ASSERT_TRUE(plot.traced()) << "the test cannot trace the program: " << std::strerror(errno);
    ASSERT_TRUE(plot.run_to_entry_of(SYS_fsync)) << file_text(base_ / "err.txt");
    // The moment is the one meant: the hidden temporary beside the target holds the
    // whole picture, and the target is as it was.
    std::set<std::string> held = files();
    std::vector<std::string> temporaries;
    std::set_difference(held.begin(), held.end(), before.begin(), before.end(),
                        std::back_inserter(temporaries));
    ASSERT_EQ(temporaries.size(), 1u);
    EXPECT_TRUE(temporaries.front().starts_with(".vimtak.svg.")) << temporaries.front();
    EXPECT_EQ(file_text(work_ / temporaries.front()), picture);

    const int status = plot.signal_group_and_release(c.signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "wait status " << status;
    EXPECT_EQ(files(), before);
    if (c.old_picture) {
      EXPECT_EQ(file_text(work_ / "vimtak.svg"), old_picture);
    }
    EXPECT_EQ(file_text(base_ / "err.txt"), "");
  }
}

struct FailureCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> fixtures;  // fixture, as
  std::vector<std::string> folders;
  std::vector<std::string> empty_files;
  std::vector<std::string> arguments;
  int status;
  std::string message;     // the whole error output
  std::string setup = "";  // shell commands before the program
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.what;
}

class PlotCommandFailures : public PlotCommand,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PlotCommandFailures, SayWhyInOneLineAndLeaveNoPicture) {
  const FailureCase& c = GetParam();
  for (const auto& [fixture, as] : c.fixtures) copy_fixture(fixture, as);
  for (const std::string& folder : c.folders) fs::create_directories(work_ / folder);
  for (const std::string& name : c.empty_files) std::ofstream(work_ / name).flush();
  const std::set<std::string> before = files();
  const Outcome result = run(c.arguments, c.setup);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.err, c.message);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    PlotCommand, PlotCommandFailures,
    ::testing::Values(
        FailureCase{
            "no_report",
            {},
            {},
            {},
            {},
            1,
            "vimtak-plot: cannot read the report 'vimtak.out': No such file or directory\n"},
        FailureCase{"named_report_missing",
                    {},
                    {},
                    {},
                    {"runs/leg.out"},
                    1,
                    "vimtak-plot: cannot read the report 'runs/leg.out': No such file or "
                    "directory\n"},
        FailureCase{"report_unreadable",
                    {},
                    {"vimtak.out"},
                    {},
                    {},
                    1,
                    "vimtak-plot: cannot read the report 'vimtak.out': Is a directory\n"},
        FailureCase{"report_empty",
                    {},
                    {},
                    {"vimtak.out"},
                    {},
                    1,
                    "vimtak-plot: vimtak.out: the report is empty: no point table\n"},
        FailureCase{"fold_over",
                    {{"fold_steel_thin.report", "vimtak.out"}},
                    {},
                    {},
                    {},
                    1,
                    "vimtak-plot: vimtak.out: no point table: the run ended in fold-over (the "
                    "report holds only the warning and the credit lines)\n"},
        FailureCase{"credits_only",
                    {{"credits_only.report", "credits.out"}},
                    {},
                    {},
                    {"credits.out"},
                    1,
                    "vimtak-plot: credits.out: no point table: the report holds only the credit "
                    "lines\n"},
        FailureCase{"malformed_row",
                    {{"malformed_row.report", "bad.out"}},
                    {},
                    {},
                    {"bad.out"},
                    1,
                    "vimtak-plot: bad.out:31: malformed point-table row: point 5 and eight numbers "
                    "expected\n"},
        FailureCase{"picture_folder_missing",
                    {{"small.report", "vimtak.out"}},
                    {},
                    {},
                    {"vimtak.out", "no/such/leg.svg"},
                    1,
                    "vimtak-plot: cannot write the picture 'no/such/leg.svg': No such file or "
                    "directory\n"},
        FailureCase{"picture_is_a_folder",
                    {{"small.report", "vimtak.out"}},
                    {"vimtak.svg"},
                    {},
                    {},
                    1,
                    "vimtak-plot: cannot write the picture 'vimtak.svg': Is a directory\n"},
        FailureCase{"picture_device_full",
                    {{"small.report", "vimtak.out"}},
                    {},
                    {},
                    {"vimtak.out", "/dev/full"},
                    1,
                    "vimtak-plot: cannot write the picture '/dev/full': No space left on device\n"},
        // A file-size limit of 1024 bytes (ulimit -f 1), SIGXFSZ at its default,
        // makes the write fail part way.
        FailureCase{"picture_cut_short",
                    {{"small.report", "vimtak.out"}},
                    {},
                    {},
                    {},
                    1,
                    "vimtak-plot: cannot write the picture 'vimtak.svg': File too large\n",
                    quoted(VIMTAK_FILE_SIZE_LIMITED) + " 1024 "},
        FailureCase{"picture_over_the_report",
                    {{"small.report", "leg.svg"}},
                    {},
                    {},
                    {"leg.svg"},
                    1,
                    "vimtak-plot: the picture 'leg.svg' would overwrite the report\n"},
        FailureCase{"three_arguments",
                    {{"small.report", "vimtak.out"}},
                    {},
                    {},
                    {"vimtak.out", "a.svg", "b.svg"},
                    2,
                    "vimtak-plot: several reports need -o SVG\n" + kUsageLine},
        FailureCase{"unknown_option",
                    {{"small.report", "vimtak.out"}},
                    {},
                    {},
                    {"--colour", "vimtak.out"},
                    2,
                    "vimtak-plot: unknown option \"--colour\"\n" + kUsageLine},
        FailureCase{"output_without_name",
                    {{"small.report", "vimtak.out"}},
                    {},
                    {},
                    {"vimtak.out", "-o"},
                    2,
                    "vimtak-plot: -o needs the picture's file name\n" + kUsageLine},
        FailureCase{"output_twice",
                    {{"small.report", "vimtak.out"}},
                    {},
                    {},
                    {"vimtak.out", "-o", "a.svg", "-o", "b.svg"},
                    2,
                    "vimtak-plot: -o is given twice\n" + kUsageLine},
        // Every report that cannot be drawn is named, and the sheet is not written.
        FailureCase{"sheet_with_bad_reports",
                    {{"small.report", "a.out"},
                     {"malformed_row.report", "b.out"},
                     {"typical.report", "c.out"},
                     {"fold_steel_thin.report", "d.out"}},
                    {},
                    {},
                    {"a.out", "b.out", "c.out", "d.out", "missing.out", "-o", "sheet.svg"},
                    1,
                    "vimtak-plot: b.out:31: malformed point-table row: point 5 and eight numbers "
                    "expected\n"
                    "vimtak-plot: d.out: no point table: the run ended in fold-over (the report "
                    "holds only the warning and the credit lines)\n"
                    "vimtak-plot: cannot read the report 'missing.out': No such file or "
                    "directory\n"},
        FailureCase{"sheet_over_a_report",
                    {{"small.report", "a.out"}, {"typical.report", "b.out"}},
                    {},
                    {},
                    {"a.out", "b.out", "-o", "b.out"},
                    1,
                    "vimtak-plot: the picture 'b.out' would overwrite the report\n"},
        FailureCase{"utf8_with_a_foreign_sign",
                    {{"small.report", "vimtak.out"}},
                    {},
                    {},
                    {},
                    1,
                    "vimtak-plot: vimtak.out:3: the report is not in code page 866: it is UTF-8 "
                    "with a character that no report of vimtak holds\n",
                    "iconv -f CP866 -t UTF-8 vimtak.out | sed '3s/$/ \xE2\x84\xA6/' >u && "
                    "mv u vimtak.out && "}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace vimtak::plot
