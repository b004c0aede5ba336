#include "check/output_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vimtak::check {

int write_text(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string write_output_files(const std::vector<OutputFile>& files) {
  std::vector<std::string> temporaries;
  auto remove_all = [&] {
    for (const std::string& t : temporaries) ::unlink(t.c_str());
  };
  for (const OutputFile& file : files) {
    const std::size_t slash = file.path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
      remove_all();
      return file.path + ": " + std::strerror(errno);
    }
    temporaries.push_back(temporary);
    const int error = write_text(fd, file.bytes);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (error != 0 || closed != 0) {
      remove_all();
      return file.path + ": " + std::strerror(error != 0 ? error : closed);
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (::rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) {
      const int error = errno;
      remove_all();
      return files[i].path + ": " + std::strerror(error);
    }
  }
  return {};
}

}  // namespace vimtak::check
