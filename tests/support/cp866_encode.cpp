#include "support/cp866_encode.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vimtak::testing {
namespace {

char cp866_letter(unsigned code) {
  if (code >= 0x410 && code <= 0x43F) return static_cast<char>(0x80 + (code - 0x410));  // А..п
  if (code >= 0x440 && code <= 0x44F) return static_cast<char>(0xE0 + (code - 0x440));  // р..я
  if (code == 0x401) return static_cast<char>(0xF0);                                    // Ё
  if (code == 0x451) return static_cast<char>(0xF1);                                    // ё
  throw std::invalid_argument("U+" + std::to_string(code) + " has no code page 866 letter here");
}

}  // namespace

std::string cp866(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++at;
      continue;
    }
    if ((lead & 0xE0) != 0xC0 || at + 1 >= utf8.size()) {
      throw std::invalid_argument("not a two-byte UTF-8 letter at byte " + std::to_string(at));
    }
    out += cp866_letter(((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3Fu));
    at += 2;
  }
  return out;
}

std::string iconv_from_cp866(std::string_view bytes) {
  const iconv_t converter = ::iconv_open("UTF-8", "CP866");
  if (converter == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("iconv_open CP866: ") + std::strerror(errno));
  std::string in(bytes);
  std::string out(in.size() * 4 + 4, '\0');
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = ::iconv(converter, &in_at, &in_left, &out_at, &out_left);
  const int failure = errno;
  ::iconv_close(converter);
  if (done == static_cast<std::size_t>(-1))
    throw std::runtime_error(std::string("iconv from CP866: ") + std::strerror(failure));
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace vimtak::testing
