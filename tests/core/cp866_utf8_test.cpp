// The console's UTF-8 form of code page 866 text, byte by byte against the system's
// iconv.
#include "core/cp866_utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "support/cp866_encode.h"

namespace vimtak::testing {
namespace {

// Converts a text through a buffer of just the stated room and sets the result against iconv's,
// for single bytes, for one long text and for the program's own wording.
std::string utf8_of(std::string_view cp866) {
  std::vector<char> out(cp866.size() * kUtf8BytesPerCp866Byte);
  return {out.data(), cp866_to_utf8(cp866, out.data())};
}

TEST(Cp866ToUtf8, EveryByteAsIconvConvertsIt) {
  for (int byte = 0; byte < 256; ++byte) {
    // Built by count, so that byte 0 gives a text of one character, not an empty one.
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(utf8_of(one), iconv_from_cp866(one)) << "byte " << byte;
  }
}

TEST(Cp866ToUtf8, AllBytesInOneTextWithinTheStatedRoom) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  // Doubled to 512 bytes, so a zero byte also stands in mid-text.
  all += all;
  EXPECT_EQ(utf8_of(all), iconv_from_cp866(all));
}

TEST(Cp866ToUtf8, TheProgramsTextsReadAsWritten) {
  EXPECT_EQ(utf8_of(text::kWarning.view()), iconv_from_cp866(text::kWarning.view()));
  EXPECT_EQ(utf8_of(cp866("Вес самолета в кг Ё ё")), "Вес самолета в кг Ё ё");
  EXPECT_EQ(utf8_of(""), "");
}

}  // namespace
}  // namespace vimtak::testing
