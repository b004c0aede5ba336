#include "core/console.h"

#include <array>
#include <cstring>

#include "core/cp866_utf8.h"
#include "core/descriptor_io.h"

namespace vimtak {

// A console that is gone, or that takes no more output, does not stop the run: its
// write errors are ignored.

void Console::emit(std::string_view cp866) {
  if (encoding_ == ConsoleEncoding::Cp866) {
    static_cast<void>(write_all(fd_, cp866.data(), cp866.size()));
    return;
  }
  // A statement longer than one line (never one of the program's own) goes in pieces.
  constexpr std::size_t kPiece = LineBuffer::kCapacity + 2;
  std::array<char, kPiece * kUtf8BytesPerCp866Byte> utf8{};
  while (!cp866.empty()) {
    const std::string_view piece = cp866.substr(0, kPiece);
    static_cast<void>(write_all(fd_, utf8.data(), cp866_to_utf8(piece, utf8.data())));
    cp866.remove_prefix(piece.size());
  }
}

void Console::write(std::string_view text) {
  emit(text);
}

void Console::line(std::string_view text) {
  std::array<char, LineBuffer::kCapacity + 2> statement{};
  const std::size_t size =
      text.size() < LineBuffer::kCapacity ? text.size() : LineBuffer::kCapacity;
  std::memcpy(statement.data(), text.data(), size);
  statement[size] = '\r';
  statement[size + 1] = '\n';
  emit({statement.data(), size + 2});
}

}  // namespace vimtak
