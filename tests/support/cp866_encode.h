// Expected texts are written in the tests as UTF-8, as they read; the program writes
// code page 866. `cp866` turns a UTF-8 text of ASCII and Cyrillic letters into the
// bytes the program must write, independently of the program's own transcoder, so
// that expected and actual compare byte for byte. Any other character throws.
#pragma once

#include <string>
#include <string_view>

namespace vimtak::testing {

std::string cp866(std::string_view utf8);

// The UTF-8 form of code page 866 bytes, as the system's iconv converts them (every
// byte 0..255); throws when iconv cannot convert.
std::string iconv_from_cp866(std::string_view bytes);

}  // namespace vimtak::testing
