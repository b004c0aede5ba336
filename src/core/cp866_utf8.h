// Code page 866 text as UTF-8, for a console that shows UTF-8.
//
// Every byte below 0x80 stays as it is; every byte from 0x80 up becomes the UTF-8 form
// of its code page 866 character (Cyrillic letters, box drawing, the few signs at the
// end), two or three bytes. So the UTF-8 text reads exactly as the code page 866 text.
#pragma once

#include <cstddef>
#include <string_view>

namespace vimtak {

// The most bytes one code page 866 byte becomes.
inline constexpr std::size_t kUtf8BytesPerCp866Byte = 3;

// Writes the UTF-8 form of `cp866` into `out`, which must hold at least
// kUtf8BytesPerCp866Byte * cp866.size() bytes; returns the number of bytes written.
std::size_t cp866_to_utf8(std::string_view cp866, char* out);

}  // namespace vimtak
