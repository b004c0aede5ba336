// File descriptors for feeding the input subsystem and catching what it writes.
//
// InputPipe: the read end of a pipe whose write end is driven by a script on its own
// thread, delivery by delivery, as a user at a console or a program in a pipeline
// would deliver the bytes; the write end is closed when the script returns, which is
// the end of the input. OutputFile: an anonymous temporary file to write into, read
// back whole.
#pragma once

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace vimtak::testing {

class InputPipe {
 public:
  // Writes one delivery; false once the reader has gone away.
  using Deliver = std::function<bool(std::string_view)>;
  using Script = std::function<void(const Deliver&)>;

  explicit InputPipe(Script script) {
    int ends[2];
    if (::pipe(ends) != 0)
      throw std::runtime_error("pipe failed");
    read_end_ = ends[0];
    const int write_end = ends[1];
    writer_ = std::thread([write_end, script = std::move(script)] {
      // A reader that stops early closes its end: the writer then sees EPIPE.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      const Deliver deliver = [write_end](std::string_view bytes) {
        while (!bytes.empty()) {
          const ssize_t n = ::write(write_end, bytes.data(), bytes.size());
          if (n < 0 && errno == EINTR)
            continue;
          if (n <= 0)
            return false;
          bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
      };
      script(deliver);
      ::close(write_end);
    });
  }

  // The whole input in one delivery, then its end.
  explicit InputPipe(std::string bytes)
      : InputPipe([bytes = std::move(bytes)](const Deliver& deliver) { deliver(bytes); }) {}

  ~InputPipe() {
    ::close(read_end_);
    writer_.join();
  }
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;

  int fd() const { return read_end_; }

 private:
  int read_end_ = -1;
  std::thread writer_;
};

class OutputFile {
 public:
  OutputFile() : file_(std::tmpfile()) {
    if (file_ == nullptr)
      throw std::runtime_error("tmpfile failed");
  }
  ~OutputFile() { std::fclose(file_); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int fd() const { return ::fileno(file_); }

  // Everything written so far.
  std::string bytes() const {
    std::string out;
    char block[4096];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd(), block, sizeof block, at);
      if (n <= 0)
        return out;
      out.append(block, static_cast<std::size_t>(n));
      at += n;
    }
  }

 private:
  std::FILE* file_;
};

}  // namespace vimtak::testing
