// SUMMARY: the eleven console lines of a converged run, byte for byte.
#include "output/summary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "cp866_text.h"
#include "result_record.h"
#include "support/bytes_compare.h"

namespace vimtak::testing {
namespace {

// What SUMMARY writes to the console for `s`, captured through a pipe.
std::string console_summary(const CALCSTATE& s) {
  int ends[2];
  if (::pipe(ends) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  {
    Console console(ends[1]);
    SUMMARY(s, console);
  }
  ::close(ends[1]);
  std::string written;
  char chunk[512];
  for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;)
    written.append(chunk, static_cast<std::size_t>(got));
  ::close(ends[0]);
  return written;
}

// The eleven lines for record_with_results(), as UTF-8 text.
std::vector<std::string> expected_summary() {
  return {
      sp(5) + "Нормируемая работа и работа деформирования шасси, нм",
      "  Анорм       Астойки         Арессоры     Апневматика ",
      sp(1) + " 1234" + sp(7) + " 2469" + sp(13) + "  988" + sp(9) + "   246",
      "",
      "Вертикальная      Вертикальная      Обжатие рессоры   Обжатие стойки",
      "нагрузка, кг      скорость, м/сек     dyр   dzр, мм     dy    dz, мм",
      " Pymax=" + std::string(" 1468") + "        Vy=" + "3.10" + sp(9) + "  124" + sp(1) +
          "   -0" + sp(7) + "  188" + sp(1) + "   12",
      "Перегрузка    Вес стойки    Обжатие      Мах напряжен.  Коэфф. избытка",
      "    ny          Gст, кг     пневм, мм       кг/мм2       прочности",
      sp(3) + "3.25" + sp(9) + " 1.87" + sp(7) + "   64" + sp(11) + " 98.8" + sp(9) + " 1.23",
      sp(3),
  };
}

TEST(Summary, WritesElevenLinesByteForByte) {
  const std::string written = console_summary(record_with_results());
  std::vector<std::size_t> lengths;
  for (const std::string& line : crlf_lines(written)) lengths.push_back(line.size());
  EXPECT_EQ(lengths, (std::vector<std::size_t>{57, 55, 51, 0, 68, 68, 65, 70, 66, 63, 3}));
  EXPECT_TRUE(SameBytes(crlf_text(expected_summary()), written));
}

// A change to the record and the one line it changes.
struct SummaryCase {
  const char* name;
  void (*change)(CALCSTATE&);
  int line;  // 1 to 11
  std::string text;
};

void PrintTo(const SummaryCase& c, std::ostream* os) {
  *os << c.name;
}

class SummaryLine : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryLine, ChangesOnlyItsLine) {
  const SummaryCase& c = GetParam();
  CALCSTATE s = record_with_results();
  c.change(s);
  std::vector<std::string> expected = expected_summary();
  expected[static_cast<std::size_t>(c.line - 1)] = c.text;
  EXPECT_TRUE(SameBytes(crlf_text(expected), console_summary(s)));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SummaryLine,
    ::testing::Values(
        // Six digits push the rest of line 7 one character to the right.
        SummaryCase{"six_digit_load", [](CALCSTATE& s) { s.PYMAX = 123456.4; }, 7,
                    " Pymax=" + std::string("123456") + "        Vy=" + "3.10" + sp(9) + "  124" +
                        sp(1) + "   -0" + sp(7) + "  188" + sp(1) + "   12"},
        // Maximum-work landing: no strength margin.
        SummaryCase{"zero_margin", [](CALCSTATE& s) { s.ETA = 0; }, 10,
                    sp(3) + "3.25" + sp(9) + " 1.87" + sp(7) + "   64" + sp(11) + " 98.8" + sp(9) +
                        " 0.00"},
        // Wide values in every field of the energy line; APNEV keeps its sixth column.
        SummaryCase{"wide_energies",
                    [](CALCSTATE& s) {
                      s.WPOS = 123456;
                      s.WST = -2.5;
                      s.ARESS = 99999.5;
                      s.APNEV = 999999.5;
                    },
                    3, sp(1) + "123456" + sp(7) + "   -3" + sp(13) + "100000" + sp(9) + "1000000"}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vimtak::testing
