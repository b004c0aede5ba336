// Whole runs that fail or end in unusual ways: the report file that cannot be
// written, input that ends early or is cut by code 26, and an existing report.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "core/report_file.h"
#include "support/bytes_compare.h"
#include "support/program_run.h"

namespace vimtak::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTypical = answer_lines({"1", "600", "10", "2", "3", "20", "12", "60", "40"});

// The console ends with the run-time error message for `code`.
::testing::AssertionResult EndsWithRuntimeError(const std::string& console, int code) {
  const std::regex message("Runtime error " + std::to_string(code) +
                           R"( at \$[0-9A-F]{8}\r\n(  \$[0-9A-F]{8}\r\n){1,10}\r\n$)");
  std::smatch match;
  if (std::regex_search(console, match, message)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "no message for " << code << " at the end of \""
         << decode_cp866(console.substr(console.size() > 300 ? console.size() - 300 : 0)) << "\"";
}

std::size_t message_start(const std::string& console) {
  return console.rfind("Runtime error ");
}

// Runs as an unprivileged user, so that permission bits stop writes even for root.
RunOptions as_unprivileged(std::function<void(const std::string&)> prepare) {
  RunOptions options;
  options.prepare = std::move(prepare);
  if (::geteuid() == 0) {
    options.wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  return options;
}

TEST(ReportFile, FullDiskStopsWithWriteError) {
  RunOptions options;
  options.prepare = [](const std::string& dir) {
    fs::create_symlink("/dev/full", dir + "/vimtak.out");
  };
  const ProgramRun run = run_vimtak(kTypical, options);
  EXPECT_EQ(run.status, 101);
  EXPECT_TRUE(EndsWithRuntimeError(run.console, 101));
  // The summary was printed, the final wait never came.
  EXPECT_NE(run.console.find("Pymax="), std::string::npos);
}

// A file-size limit of 1024 bytes (ulimit -f 1) set for the program alone, with
// SIGXFSZ at its default as a user's shell leaves it: the write of the fifth block
// fails with EFBIG, and the program stops with 101 instead of being killed by the
// signal. The report holds the first four 256-byte blocks.
TEST(ReportFile, AFileSizeLimitStopsWith101AndCutsTheReportAtABlock) {
  RunOptions options;
  options.file_size_limit = 1024;
  const ProgramRun run = run_vimtak(kTypical, options);
  EXPECT_EQ(run.status, 101);
  EXPECT_TRUE(EndsWithRuntimeError(run.console, 101));
  EXPECT_NE(run.console.find("Pymax="), std::string::npos) << "the summary came first";
  ASSERT_TRUE(run.report.has_value());
  const std::string whole = read_file(std::string(VIMTAK_GOLDEN_DIR) + "/typical.report");
  EXPECT_TRUE(SameBytes(whole.substr(0, 4 * ReportFile::kBlockSize), *run.report));
}

// With standard output (and error) closed, the report still takes a descriptor of
// its own: it holds exactly the bytes of a normal run, nothing meant for the console.
TEST(StandardStreams, ClosedOutputAndErrorLeaveTheReportAsInANormalRun) {
  const std::string normal = read_file(std::string(VIMTAK_GOLDEN_DIR) + "/typical.report");
  struct Case {
    const char* what;
    bool close_stdout;
    bool close_stderr;
  };
  const Case cases[] = {
      {"standard output closed", true, false},
      {"standard error closed", false, true},
      {"standard output and error closed", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.close_stdout = c.close_stdout;
    options.close_stderr = c.close_stderr;
    const ProgramRun run = run_vimtak(kTypical, options);
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.report.has_value());
    EXPECT_TRUE(SameBytes(normal, *run.report));
    if (c.close_stdout) {
      EXPECT_EQ(run.console, "");
    }
  }
}

TEST(Input, EndsOrStopsAsTheReadingRulesSay) {
  struct Case {
    const char* what;
    std::string input;
    int status;
  };
  const Case cases[] = {
      {"answers without the final Enter", kTypical, 0},
      {"no line end after the last answer", kTypical.substr(0, kTypical.size() - 1), 0},
      {"CR LF line ends", "1\r\n600\r\n10\r\n2\r\n3\r\n20\r\n12\r\n60\r\n40\r\n\r\n", 0},
      {"lone CR line ends", "1\r600\r10\r2\r3\r20\r12\r60\r40\r\r", 0},
      {"empty input: landing case 0, then no weight", "", 106},
      {"code 26 before the wing area",
       "1\n600\n\x1a"
       "10\n2\n3\n20\n12\n60\n40\n",
       106},
      {"code 26 after the last answer", kTypical + "\x1a\n", 0},
      {"blank lines before an answer", "1\n\n\n   \t\n600\n10\n2\n3\n20\n12\n60\n40\n", 0},
  };
  for (const Case& c : cases) {
    const ProgramRun run = run_vimtak(c.input);
    EXPECT_EQ(run.status, c.status) << c.what;
    if (c.status != 0) {
      EXPECT_TRUE(EndsWithRuntimeError(run.console, c.status)) << c.what;
    }
  }
}

// Standard input closed: the run ends as with an empty input (landing case 0, then
// 106 at the weight), its console as in that run, and the report empty.
TEST(Input, ClosedStandardInputReadsAsEnded) {
  RunOptions closed;
  closed.close_stdin = true;
  const ProgramRun without_input = run_vimtak("", closed);
  const ProgramRun empty_input = run_vimtak("");
  EXPECT_EQ(without_input.status, 106);
  EXPECT_EQ(empty_input.status, 106);
  EXPECT_TRUE(EndsWithRuntimeError(without_input.console, 106));
  EXPECT_TRUE(SameBytes(empty_input.console.substr(0, message_start(empty_input.console)),
                        without_input.console.substr(0, message_start(without_input.console))));
  ASSERT_TRUE(without_input.report.has_value());
  EXPECT_EQ(*without_input.report, "");
}

// A file system of its own for the working directory, mounted for the run.
RunOptions on_own_file_system(const char* mount_options, bool read_only) {
  RunOptions options;
  options.prepare = [=](const std::string& dir) {
    ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", 0, mount_options), 0) << std::strerror(errno);
    if (read_only) {
      ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
          << std::strerror(errno);
    }
  };
  options.cleanup = [](const std::string& dir) { ::umount2(dir.c_str(), MNT_DETACH); };
  return options;
}

TEST(ReportFile, ReadOnlyFileSystemStopsWith150) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  const ProgramRun run = run_vimtak(kTypical, on_own_file_system("size=64k", true));
  EXPECT_EQ(run.status, 150);
  EXPECT_EQ(message_start(run.console), 0u);
  EXPECT_TRUE(EndsWithRuntimeError(run.console, 150));
}

TEST(ReportFile, FullFileSystemLeavesTheReportEmpty) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  RunOptions options = on_own_file_system("size=4k", false);
  const auto mount = options.prepare;
  options.prepare = [mount](const std::string& dir) {
    mount(dir);
    std::ofstream(dir + "/filler") << std::string(4096, 'f');  // takes the only page
  };
  const ProgramRun run = run_vimtak(kTypical, options);
  EXPECT_EQ(run.status, 101);
  EXPECT_TRUE(EndsWithRuntimeError(run.console, 101));
  ASSERT_TRUE(run.report.has_value());
  EXPECT_EQ(run.report->size(), 0u);
}

TEST(ReportFile, CannotBeCreatedStopsBeforeAnythingIsPrinted) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> prepare;
  };
  const Case cases[] = {
      {"read-only directory", [](const std::string& dir) { ::chmod(dir.c_str(), 0555); }},
      {"read-only file",
       [](const std::string& dir) {
         std::ofstream(dir + "/vimtak.out") << "old";
         ::chmod((dir + "/vimtak.out").c_str(), 0444);
       }},
  };
  for (const Case& c : cases) {
    const ProgramRun run = run_vimtak(kTypical, as_unprivileged(c.prepare));
    EXPECT_EQ(run.status, 5) << c.what;
    EXPECT_EQ(message_start(run.console), 0u) << c.what << ": nothing before the message";
    EXPECT_TRUE(EndsWithRuntimeError(run.console, 5)) << c.what;
  }
}

TEST(ReportFile, OpenFailuresMapToTheirCodes) {
  EXPECT_EQ(code_for_open_failure(EACCES), 5);
  EXPECT_EQ(code_for_open_failure(EPERM), 5);
  EXPECT_EQ(code_for_open_failure(EROFS), 150);
  EXPECT_EQ(code_for_open_failure(ENOENT), ENOENT);
  EXPECT_EQ(code_for_open_failure(EISDIR), EISDIR);
}

TEST(ReportFile, DirectoryOfThatNameGivesItsErrorNumber) {
  RunOptions options;
  options.prepare = [](const std::string& dir) { fs::create_directory(dir + "/vimtak.out"); };
  const ProgramRun run = run_vimtak(kTypical, options);
  EXPECT_EQ(run.status, EISDIR);
  EXPECT_EQ(message_start(run.console), 0u);
}

TEST(ReportFile, ExistingReportIsTruncatedAndLeftEmptyByAFailure) {
  RunOptions options;
  options.prepare = [](const std::string& dir) {
    std::ofstream(dir + "/vimtak.out") << std::string(1000, 'x');
  };
  const ProgramRun failed = run_vimtak(answer_lines({"1", "600", "12,5"}), options);
  EXPECT_EQ(failed.status, 106);
  ASSERT_TRUE(failed.report.has_value());
  EXPECT_EQ(failed.report->size(), 0u);

  const ProgramRun done = run_vimtak(kTypical, options);
  EXPECT_EQ(done.status, 0);
  ASSERT_TRUE(done.report.has_value());
  EXPECT_EQ(crlf_lines(*done.report).size(), 55u);
}

TEST(Input, SameAnswersGiveTheSameBytesAnyLineEnd) {
  const ProgramRun lf = run_vimtak(kTypical);
  const ProgramRun crlf = run_vimtak("1\r\n600\r\n10\r\n2\r\n3\r\n20\r\n12\r\n60\r\n40\r\n");
  EXPECT_TRUE(SameBytes(lf.console, crlf.console));
  ASSERT_TRUE(lf.report && crlf.report);
  EXPECT_TRUE(SameBytes(*lf.report, *crlf.report));
}

}  // namespace
}  // namespace vimtak::testing
