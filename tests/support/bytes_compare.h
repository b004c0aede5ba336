// Comparing program output byte for byte, with a readable failure: the first line
// that differs, decoded from code page 866 so that the Cyrillic texts can be read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vimtak::testing {

// UTF-8 form of code page 866 bytes; CR and LF shown as \r and \n.
std::string decode_cp866(std::string_view bytes);

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual);

// The whole content of a file, or an empty optional when it does not exist.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

// Splits on CR LF; the text after the last CR LF is returned as a last element
// only when it is not empty.
std::vector<std::string> crlf_lines(std::string_view bytes);

}  // namespace vimtak::testing
