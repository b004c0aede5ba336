// The code page 866 bytes of the texts, where a slip would not show on a screen:
// Latin letters inside Cyrillic words, Ё and ё, and the counted spaces.
#include "core/texts.h"

#include <gtest/gtest.h>

#include <string>

namespace vimtak {
namespace {

struct TextCase {
  const char* name;
  std::string_view text;
  std::string bytes;
};

void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

class TextBytes : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextBytes, AreTheCodePageBytes) {
  EXPECT_EQ(std::string(GetParam().text), GetParam().bytes);
}

// "Bыбранноe давлениe в пневматике, kg/cm2   po=": B, e, e, kg/cm2 and po= Latin.
const std::string kTyrePressure =
    "B\xEB\xA1\xE0\xA0\xAD\xAD\xAE"
    "e \xA4\xA0\xA2\xAB\xA5\xAD\xA8"
    "e \xA2 \xAF\xAD\xA5\xA2\xAC\xA0\xE2\xA8\xAA\xA5, kg/cm2   po=";

INSTANTIATE_TEST_SUITE_P(
    Texts, TextBytes,
    ::testing::Values(
        TextCase{"tyre_pressure_prompt", text::kTyrePressurePrompt.view(), kTyrePressure},
        // "dyр   dzр, мм" with a Cyrillic р after Latin d, y, z.
        TextCase{"deflection_columns", text::kSumLoadColumns.view().substr(38, 13),
                 "dy\xE0   dz\xE0, \xAC\xAC"},
        // "Gст, кг" with a Latin G; "ny" Latin.
        TextCase{"margin_columns", text::kSumMarginsColumns.view().substr(0, 23),
                 "    ny          G\xE1\xE2, \xAA\xA3"},
        // " кг/cм2" with a Latin c.
        TextCase{"tyre_pressure_unit", text::kRepTyrePressureUnit.view(),
                 " \xAA\xA3/c\xAC"
                 "2"},
        // "Мах" in Cyrillic letters.
        TextCase{"maximum_stress", text::kSumMarginsHeading.view().substr(41, 3), "\x8C\xA0\xE5"},
        TextCase{"warning", text::kWarning.view().substr(0, 9),
                 "\x93\xA2\xA5\xAB\xA8\xE7\xA8\xE2\xEC"},
        TextCase{"credit_line", text::kCredit1.view(),
                 std::string(49, ' ') + "*\x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0 "
                                        "\xE0\xA0\xA7\xE0\xA0\xA1\xAE\xE2\xA0\xAD\xA0"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(Cp866Text, MapsEveryCyrillicLetter) {
  constexpr Cp866Text upper{"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁ"};
  constexpr Cp866Text lower{"абвгдежзийклмнопрстуфхцчшщъыьэюяё"};
  ASSERT_EQ(upper.size(), 33u);
  ASSERT_EQ(lower.size(), 33u);
  for (std::size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(upper.view()[i]), 0x80 + i);
    EXPECT_EQ(static_cast<unsigned char>(lower.view()[i]), i < 16 ? 0xA0 + i : 0xE0 + i - 16);
  }
  EXPECT_EQ(static_cast<unsigned char>(upper.view()[32]), 0xF0);
  EXPECT_EQ(static_cast<unsigned char>(lower.view()[32]), 0xF1);
}

TEST(Texts, LengthsInCharacters) {
  struct Case {
    std::string_view text;
    std::size_t length;
  };
  const Case cases[] = {
      {text::kBanner1.view(), 8 + 1 + 60},  {text::kBanner4.view(), 56 + 21},
      {text::kWarning.view(), 45},          {text::kCredit1.view(), 71},
      {text::kSumEnergyHeading.view(), 57}, {text::kSumLoadColumns.view(), 68},
      {text::kRepTableHeader.view(), 64},   {text::kRepTableNote1.view(), 78},
      {text::kRepLandingCase.view(), 70},   {text::kRepMarginsHeading.view(), 73},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text.size(), c.length) << c.text;
}

}  // namespace
}  // namespace vimtak
