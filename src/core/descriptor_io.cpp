/*
 * Wraps write, open, fcntl and pipe2 with their error handling; both functions that create
 * descriptors pass them through keep_above_standard_streams before handing them out.
 */
#include "core/descriptor_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vimtak {

int write_all(int fd, const void* data, std::size_t size) {
  const auto* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// A negative fd comes back with errno untouched, so the result of a failed open can be passed
// straight in.
int keep_above_standard_streams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

int open_above_standard_streams(const char* path, int flags, mode_t mode) {
  int fd = -1;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return keep_above_standard_streams(fd);
}

int pipe_above_standard_streams(int ends[2]) {
  int made[2];
  if (::pipe2(made, O_CLOEXEC) != 0) return -1;
  // Each call closes the end it moves, even on failure, so the cleanup below concerns only ends[].
  // The first errno is kept because the second call can change it.
  ends[0] = keep_above_standard_streams(made[0]);
  const int error = errno;
  ends[1] = keep_above_standard_streams(made[1]);
  if (ends[0] >= 0 && ends[1] >= 0) return 0;
  const int failure = ends[0] < 0 ? error : errno;
  if (ends[0] >= 0) ::close(ends[0]);
  if (ends[1] >= 0) ::close(ends[1]);
  errno = failure;
  return -1;
}

}  // namespace vimtak
