// write_all against the conditions that make a plain write fall short: signals that
// interrupt it, a pipe that takes the bytes in pieces, a full device; and files
// kept off the standard streams.
#include "core/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace vimtak {
namespace {

void on_alarm(int /*signal*/) {}

// SIGALRM every 200 microseconds, without SA_RESTART, so that a blocked write returns
// early: short when it had moved some bytes, EINTR when none.
class InterruptingTimer {
 public:
  InterruptingTimer() {
    struct sigaction action {};
    action.sa_handler = on_alarm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previous_);
    const itimerval every{{0, 200}, {0, 200}};
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~InterruptingTimer() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous_, nullptr);
  }
  InterruptingTimer(const InterruptingTimer&) = delete;
  InterruptingTimer& operator=(const InterruptingTimer&) = delete;

 private:
  struct sigaction previous_ {};
};

TEST(WriteAll, DeliversEveryByteInOrderThroughInterruptedAndShortWrites) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string sent(8 << 20, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7 + i / 4096);
  std::string received;
  // The reader thread starts with the timer's signal blocked, so that only the
  // writer is interrupted.
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
  std::thread reader([&] {
    char piece[1000];  // small, slow reads keep the writer blocked on a full pipe
    for (ssize_t n; (n = ::read(ends[0], piece, sizeof piece)) != 0;) {
      if (n > 0) received.append(piece, static_cast<std::size_t>(n));
    }
  });
  pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
  int result = -1;
  {
    const InterruptingTimer timer;
    result = write_all(ends[1], sent.data(), sent.size());
  }
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent);
}

TEST(WriteAll, ReturnsTheErrorOfTheWriteThatFailed) {
  EXPECT_EQ(write_all(-1, "x", 1), EBADF);
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_EQ(write_all(full, "x", 1), ENOSPC);
  ::close(full);
  EXPECT_EQ(write_all(-1, "", 0), 0) << "nothing to write is no failure";
}

// In a child with 0, 1 and 2 closed, a file or a pipe opened for the program's own use
// lands on 3 or above, close-on-exec; the standard descriptors stay free.
TEST(KeepAboveStandardStreams, AFileNeverTakesAStandardDescriptor) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "own").string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    ::close(STDERR_FILENO);
    const int fd = open_above_standard_streams(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 3) ::_exit(1);
    if ((::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) ::_exit(2);
    for (int standard = 0; standard <= 2; ++standard) {
      if (::fcntl(standard, F_GETFD) != -1) ::_exit(3);
    }
    if (write_all(fd, "own", 3) != 0) ::_exit(4);
    int ends[2];
    if (pipe_above_standard_streams(ends) != 0 || ends[0] < 3 || ends[1] < 3) ::_exit(5);
    if ((::fcntl(ends[0], F_GETFD) & FD_CLOEXEC) == 0) ::_exit(6);
    if (write_all(ends[1], "p", 1) != 0) ::_exit(7);
    char byte = 0;
    if (::read(ends[0], &byte, 1) != 1 || byte != 'p') ::_exit(8);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(std::filesystem::file_size(path), 3u);
}

TEST(KeepAboveStandardStreams, KeepsADescriptorAboveTwoAndPassesFailures) {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GT(fd, 2);
  EXPECT_EQ(keep_above_standard_streams(fd), fd);
  ::close(fd);
  EXPECT_EQ(open_above_standard_streams("/nonexistent/folder/file", O_RDONLY), -1);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace vimtak
