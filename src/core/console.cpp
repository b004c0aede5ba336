#include "core/console.h"

#include <unistd.h>

#include <array>
#include <cstring>

namespace vimtak {
namespace {

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;  // a console that is gone takes no more output
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void Console::write(std::string_view text) {
  write_all(fd_, text.data(), text.size());
}

void Console::line(std::string_view text) {
  std::array<char, LineBuffer::kCapacity + 2> statement{};
  const std::size_t size =
      text.size() < LineBuffer::kCapacity ? text.size() : LineBuffer::kCapacity;
  std::memcpy(statement.data(), text.data(), size);
  statement[size] = '\r';
  statement[size + 1] = '\n';
  write_all(fd_, statement.data(), size + 2);
}

}  // namespace vimtak
