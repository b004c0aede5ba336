/*
 * Runs the check program in a forked child and gathers what it leaves behind. Input and captured
 * output pass through hidden files in the temporary directory, not pipes, so the parent can simply
 * wait and read them once the child has ended.
 */
#include "check_binary.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace vimtak::check::testing {
namespace {

// A file that cannot be opened reads as an empty string.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

CheckOutcome run_check_binary(const std::vector<std::string>& arguments, const std::string& input,
                              const CheckSurroundings& surroundings) {
  const vimtak::testing::TempDir dir("vimtak-check-test");
  const std::filesystem::path in_path = dir.path() / ".input";
  const std::filesystem::path out_path = dir.path() / ".stdout";
  const std::filesystem::path err_path = dir.path() / ".stderr";
  // The unnamed stream closes at the end of this statement, so the input is on disk before the
  // fork.
  std::ofstream(in_path, std::ios::binary) << input;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = surroundings.standard_output.empty()
                        ? ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                        : ::open(surroundings.standard_output.c_str(), O_WRONLY);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // Set in the child alone, and kept across execv; the limit also covers the captured output
    // files. An ignored SIGXFSZ would survive execv too, hence the reset.
    if (surroundings.file_size_limit != 0) {
      ::signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{surroundings.file_size_limit, surroundings.file_size_limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    }
    std::vector<std::string> words = {VIMTAK_CHECK_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of `words`, which must not grow from here on.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  CheckOutcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = contents(out_path);
  outcome.err = contents(err_path);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name == ".input" || name == ".stdout" || name == ".stderr") continue;
    // A subdirectory is listed by name with empty contents, and not descended into.
    outcome.files[name] = entry.is_regular_file() ? contents(entry.path()) : "";
  }
  return outcome;
}

}  // namespace vimtak::check::testing
