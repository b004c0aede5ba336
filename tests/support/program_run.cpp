#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/bytes_compare.h"
#include "support/temp_dir.h"

namespace vimtak::testing {
namespace {

namespace fs = std::filesystem;

struct Programs {
  std::string probe = VIMTAK_RSS_PROBE;
  std::string program;
};

// Copies the probe and the program into `folder` (made enterable by anyone).
Programs copied_into(const fs::path& folder, const std::string& program) {
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::all);
  Programs copies;
  copies.probe = (folder / "rss_probe").string();
  copies.program = (folder / fs::path(program).filename()).string();
  fs::copy_file(VIMTAK_RSS_PROBE, copies.probe);
  fs::copy_file(program, copies.program);
  return copies;
}

[[noreturn]] void exec_program(const RunOptions& options, const Programs& programs,
                               const fs::path& work, const fs::path& input, int output,
                               const fs::path& errors, const fs::path& memory) {
  ::setpgid(0, 0);  // one process group, so that a timeout stops every process of the run
  if (::chdir(work.c_str()) != 0) ::_exit(126);
  if (options.close_stdin) {
    ::close(STDIN_FILENO);
  } else {
    const int in = ::open(input.c_str(), O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    ::close(in);
  }
  ::dup2(output, STDOUT_FILENO);
  ::close(output);
  const int error_file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ::dup2(error_file, STDERR_FILENO);
  ::close(error_file);
  if (options.close_stdout) ::close(STDOUT_FILENO);
  if (options.close_stderr) ::close(STDERR_FILENO);
  if (options.file_size_limit) {
    ::signal(SIGXFSZ, SIG_DFL);
    const auto bytes = static_cast<rlim_t>(*options.file_size_limit);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  }
  std::vector<std::string> words = options.wrapper;
  words.push_back(programs.probe);
  words.push_back(memory.string());
  words.push_back(programs.program);
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

std::string answer_lines(const std::vector<std::string>& answers) {
  std::string input;
  for (const auto& answer : answers) input += answer + "\n";
  return input;
}

ProgramRun run_vimtak(std::string_view input, const RunOptions& options) {
  TempDir temp;
  const fs::path work = temp.path() / "work";
  fs::create_directory(work);
  // Others may need to enter the directory when the program runs as another user.
  fs::permissions(temp.path(), fs::perms::all);
  fs::permissions(work, fs::perms::all);
  const fs::path input_file = temp.path() / "stdin";
  const fs::path errors_file = temp.path() / "stderr";
  const fs::path memory_file = temp.path() / "memory";
  Programs programs{VIMTAK_RSS_PROBE, options.program};
  if (!options.wrapper.empty()) programs = copied_into(temp.path() / "bin", options.program);
  std::ofstream(input_file, std::ios::binary).write(input.data(), static_cast<long>(input.size()));
  fs::permissions(input_file, fs::perms::all);
  if (options.prepare) options.prepare(work.string());

  int console[2];
  if (::pipe2(console, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0)
    exec_program(options, programs, work, input_file, console[1], errors_file, memory_file);
  ::close(console[1]);
  ProgramRun result;
  std::thread reader([&result, in = console[0]] {
    char piece[65536];
    for (ssize_t n; (n = ::read(in, piece, sizeof piece)) != 0;) {
      if (n > 0) result.console.append(piece, static_cast<std::size_t>(n));
      if (n < 0 && errno != EINTR) break;
    }
  });
  int status = 0;
  rusage usage{};
  const auto deadline = start + std::chrono::duration<double>(options.timeout_seconds);
  for (;;) {
    const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-child, SIGKILL);
      ::wait4(child, &status, 0, &usage);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  reader.join();
  ::close(console[0]);
  result.max_rss_kb = std::atol(read_file(memory_file.string()).c_str());
  result.status = WIFEXITED(status) && !result.timed_out ? WEXITSTATUS(status) : -1;
  result.errors = read_file(errors_file.string());
  const fs::path report = work / "vimtak.out";
  if (fs::is_regular_file(report)) result.report = read_file(report.string());
  if (options.cleanup) options.cleanup(work.string());
  return result;
}

}  // namespace vimtak::testing
