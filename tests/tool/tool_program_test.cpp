// A tool on the floor under what its users meet: a scheduler's SIGTERM to its process
// group, Ctrl-C, a hang-up, a full device on standard output, a file-size limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "tool/child_process.h"

namespace vimtak::tool {
namespace {

namespace fs = std::filesystem;

std::string read_line(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
  return line;
}

// The probe started as a job of its own (a process group, as a shell or a scheduler
// starts one), holding a temporary file beside `target`.
struct HeldFile {
  ChildProcess probe;
  std::string temporary;
};

// `wrapper`: a command put in front of the probe, found on the PATH (nohup).
HeldFile hold(const fs::path& target, const char* wrapper = nullptr) {
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  Result<ChildProcess> probe = ChildProcess::start(
      [&]() -> int {
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        // A foreground job's shell gives it the stop signals at their defaults.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
        if (wrapper != nullptr) {
          const std::string probe = TOOL_PROBE;
          const std::string path = target.string();
          ::execlp(wrapper, wrapper, probe.c_str(), "hold", path.c_str(), nullptr);
          return 127;
        }
        exec_in_child(TOOL_PROBE, {"tool_probe", "hold", target.string()});
      },
      ChildSetup{.own_process_group = true, .signal_mask = {}});
  ::close(ends[1]);
  const std::string temporary = read_line(ends[0]);
  ::close(ends[0]);
  return HeldFile{std::move(probe.value()), temporary};
}

TEST(ToolProgram, AStopSignalToTheGroupRemovesTheTemporaryFileAndEndsByTheSignal) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    testing::TempDir dir;
    const fs::path target = dir.path() / "leg.svg";
    std::ofstream(target) << "the old picture";
    HeldFile held = hold(target);
    ASSERT_FALSE(held.temporary.empty());
    ASSERT_TRUE(fs::exists(held.temporary));
    held.probe.stop(signal);  // to the whole group, as a scheduler's cancel
    const ChildEnd end = held.probe.wait();
    EXPECT_EQ(end.signal, signal);
    EXPECT_FALSE(fs::exists(held.temporary));
    std::ifstream old(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

TEST(ToolProgram, AnIgnoredStopSignalStaysIgnored) {
  testing::TempDir dir;
  HeldFile held = hold(dir.path() / "leg.svg", "nohup");  // SIGHUP ignored, as nohup starts it
  held.probe.stop(SIGHUP);
  ::usleep(100000);
  EXPECT_FALSE(held.probe.poll().has_value());
  EXPECT_TRUE(fs::exists(held.temporary));
  held.probe.stop(SIGTERM);
  EXPECT_EQ(held.probe.wait().signal, SIGTERM);
  EXPECT_FALSE(fs::exists(held.temporary));
}

struct ProbeRun {
  ChildEnd end;
  std::string errors;
};

// Runs the probe with standard output on `output`, under a file-size limit when given.
ProbeRun run_probe(const std::vector<std::string>& arguments, const std::string& output,
                   long file_size_limit = -1) {
  testing::TempDir dir;
  const fs::path errors = dir.path() / "errors";
  Result<ChildProcess> probe = ChildProcess::start([&]() -> int {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (file_size_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(file_size_limit),
                         static_cast<rlim_t>(file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<std::string> words = {"tool_probe"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    exec_in_child(TOOL_PROBE, words);
  });
  const ChildEnd end = probe->wait();
  std::ifstream in(errors);
  return ProbeRun{end, std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(ToolProgram, AFailedWriteToStandardOutputIsStatusOneWithAMessage) {
  const ProbeRun full = run_probe({"output", "100"}, "/dev/full");
  EXPECT_TRUE(full.end.exited_with(1));
  EXPECT_EQ(full.errors, "tool_probe: cannot write to standard output: No space left on device\n");

  testing::TempDir dir;
  const std::string file = (dir.path() / "out").string();
  const ProbeRun limited = run_probe({"output", "5000"}, file, 1024);
  EXPECT_TRUE(limited.end.exited_with(1)) << "signal " << limited.end.signal;
  EXPECT_EQ(limited.errors, "tool_probe: cannot write to standard output: File too large\n");

  const ProbeRun fits = run_probe({"output", "1000"}, file, 1024);
  EXPECT_TRUE(fits.end.exited_with(0));
  EXPECT_EQ(fs::file_size(file), 1000u);
}

TEST(ToolProgram, AFileBeyondTheSizeLimitLeavesEveryTargetAsItWas) {
  testing::TempDir dir;
  const fs::path small = dir.path() / "small.json";
  const fs::path large = dir.path() / "large.svg";
  std::ofstream(small) << "old";
  // Each file is 2000 bytes: the first fits the limit of 4096, both do not matter; make
  // the limit smaller than one file so that the second file's temporary fails.
  const ProbeRun run =
      run_probe({"files", "2000", small.string(), large.string()}, "/dev/null", 1500);
  EXPECT_TRUE(run.end.exited_with(1)) << "signal " << run.end.signal;
  EXPECT_EQ(run.errors, "tool_probe: cannot write " + small.string() + ": File too large\n");
  std::ifstream old(small);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
  EXPECT_FALSE(fs::exists(large));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A tool ignores SIGXFSZ for itself; a program it runs (CalculiX) gets it at its default,
// so that the program meets a file-size limit as it would meet it started by a shell.
// The shell reads the signals it inherited as ignored from its own status: SIGXFSZ (25)
// is bit 24 of SigIgn.
TEST(ToolProgram, AProgramItRunsGetsTheFileSizeSignalAtItsDefault) {
  testing::TempDir dir;
  const ProbeRun run = run_probe({"run", "/bin/sh", "-c",
                                  "mask=$(grep SigIgn /proc/$$/status | cut -f2); "
                                  "test $(( 0x$mask & 0x1000000 )) -eq 0"},
                                 (dir.path() / "out").string());
  EXPECT_TRUE(run.end.exited_with(0)) << run.errors;
}

}  // namespace
}  // namespace vimtak::tool
