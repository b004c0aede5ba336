#include "support/bytes_compare.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace vimtak::testing {
namespace {

void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

unsigned cp866_to_unicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte <= 0x9F) return 0x410 + (byte - 0x80);
  if (byte <= 0xAF) return 0x430 + (byte - 0xA0);
  if (byte >= 0xE0 && byte <= 0xEF) return 0x440 + (byte - 0xE0);
  if (byte == 0xF0) return 0x401;
  if (byte == 0xF1) return 0x451;
  return '?';
}

std::string quoted_line(std::string_view line) {
  return "\"" + decode_cp866(line) + "\"";
}

}  // namespace

std::string decode_cp866(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\n') {
      out += "\\n";
    } else {
      append_utf8(out, cp866_to_unicode(byte));
    }
  }
  return out;
}

std::vector<std::string> crlf_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos;
       at = bytes.find("\r\n", start)) {
    lines.emplace_back(bytes.substr(start, at - start));
    start = at + 2;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  const auto mismatch =
      std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  const auto at = static_cast<std::size_t>(mismatch.first - expected.begin());
  const std::size_t line_start = [&] {
    const std::size_t lf = expected.substr(0, at).rfind('\n');
    return lf == std::string_view::npos ? 0 : lf + 1;
  }();
  const auto line_number =
      std::count(expected.begin(), expected.begin() + static_cast<long>(line_start), '\n') + 1;
  const auto line_of = [&](std::string_view text) {
    const std::size_t end = text.find('\n', line_start);
    return line_start >= text.size()
               ? std::string_view("<end of output>")
               : text.substr(line_start, end == std::string_view::npos ? std::string_view::npos
                                                                       : end + 1 - line_start);
  };
  std::ostringstream why;
  why << "outputs differ at byte " << at << " (line " << line_number << "; " << expected.size()
      << " bytes expected, " << actual.size() << " written)\n"
      << "  expected: " << quoted_line(line_of(expected)) << "\n"
      << "  actual:   " << quoted_line(line_of(actual));
  return ::testing::AssertionFailure() << why.str();
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool file_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace vimtak::testing
