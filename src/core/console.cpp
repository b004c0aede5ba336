#include "core/console.h"

#include <array>
#include <cstring>

#include "core/descriptor_io.h"

namespace vimtak {

// A console that is gone, or that takes no more output, does not stop the run: its
// write errors are ignored.

void Console::write(std::string_view text) {
  static_cast<void>(write_all(fd_, text.data(), text.size()));
}

void Console::line(std::string_view text) {
  std::array<char, LineBuffer::kCapacity + 2> statement{};
  const std::size_t size =
      text.size() < LineBuffer::kCapacity ? text.size() : LineBuffer::kCapacity;
  std::memcpy(statement.data(), text.data(), size);
  statement[size] = '\r';
  statement[size + 1] = '\n';
  static_cast<void>(write_all(fd_, statement.data(), size + 2));
}

}  // namespace vimtak
