/*
 * Brings report text to code page 866 and makes arbitrary bytes fit for a UTF-8 document. One
 * strict decoder, `decode`, serves all three public functions: `is_utf8_with_cyrillic` uses it to
 * recognise the encoding, `report_in_cp866` to convert what was recognised, and `valid_utf8` to
 * find the bytes to replace.
 */
#include "plot/report_encoding.h"

#include <cstddef>
#include <optional>

namespace vimtak::plot {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Decoded {
  char32_t code;
  std::size_t length;
};

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The character at the start of `bytes`, or nothing for an invalid sequence
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::optional<Decoded> decode(std::string_view bytes) {
  // The caller must pass at least one byte; the loops below test for empty first.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  // The smallest code that needs this length. C0 80 decodes to 0, below 0x80, and is rejected as
  // overlong.
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (bytes.size() < length) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(bytes[k]);
    if (!is_continuation(byte)) return std::nullopt;
    // Each continuation byte adds six bits. For D0 96 the lead leaves 0x10, and 0x10 << 6 | 0x16
    // is 0x416, the letter Ж.
    code = (code << 6) | (byte & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Decoded{code, length};
}

// The code page 866 byte of a Cyrillic letter, or nothing.
std::optional<unsigned char> cp866_letter(char32_t code) {
  // The small letters need two ranges because code page 866 puts other characters between п (0xAF)
  // and р (0xE0). Ж, 0x416, becomes 0x86.
  if (code >= 0x410 && code <= 0x42F) return static_cast<unsigned char>(code - 0x410 + 0x80);
  if (code >= 0x430 && code <= 0x43F) return static_cast<unsigned char>(code - 0x430 + 0xA0);
  if (code >= 0x440 && code <= 0x44F) return static_cast<unsigned char>(code - 0x440 + 0xE0);
  if (code == 0x401) return 0xF0;
  if (code == 0x451) return 0xF1;
  return std::nullopt;
}

std::string_view without_byte_order_mark(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  return bytes;
}

}  // namespace

bool is_utf8_with_cyrillic(std::string_view bytes) {
  bytes = without_byte_order_mark(bytes);
  bool cyrillic = false;
  // The whole text must decode: one invalid sequence rules out UTF-8. Plain ASCII and empty input
  // end with false, as they need no conversion.
  while (!bytes.empty()) {
    const auto character = decode(bytes);
    if (!character) return false;
    if (character->code >= 0x400 && character->code <= 0x4FF) cyrillic = true;
    bytes.remove_prefix(character->length);
  }
  return cyrillic;
}

std::variant<std::string, ForeignCharacter> report_in_cp866(std::string_view bytes) {
  // Anything not recognised passes through byte for byte.
  if (!is_utf8_with_cyrillic(bytes)) return std::string(bytes);
  bytes = without_byte_order_mark(bytes);
  std::string converted;
  converted.reserve(bytes.size());
  int line = 1;
  while (!bytes.empty()) {
    // Dereferenced unchecked because the test above has already decoded these same bytes to the
    // end.
    const Decoded character = *decode(bytes);
    bytes.remove_prefix(character.length);
    if (character.code < 0x80) {
      converted += static_cast<char>(character.code);
      if (character.code == '\n') ++line;
      continue;
    }
    const auto letter = cp866_letter(character.code);
    // A character beyond ASCII that isn't a Russian letter, such as a long dash, ends the
    // conversion with its line, counted from 1.
    if (!letter) return ForeignCharacter{line};
    converted += static_cast<char>(*letter);
  }
  return converted;
}

std::string valid_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto character = decode(bytes);
    // An invalid sequence costs one byte and yields one U+FFFD, then decoding resumes at the next
    // byte. So the loop always advances, and 41 FF 42 keeps both its letters.
    const std::size_t length = character ? character->length : 1;
    text += character ? bytes.substr(0, length) : std::string_view("\xEF\xBF\xBD");
    bytes.remove_prefix(length);
  }
  return text;
}

}  // namespace vimtak::plot
