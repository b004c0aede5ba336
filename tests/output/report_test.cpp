// The report file: OUT1's body, its warning line, the warning and the credit lines,
// written through the report file into a temporary directory and read back byte for
// byte, and the same into memory.
#include "output/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/report_file.h"
#include "core/report_sink.h"
#include "cp866_text.h"
#include "result_record.h"
#include "support/bytes_compare.h"

namespace vimtak::testing {
namespace {

// The bytes that `write` puts into a fresh report file, once it is closed. The same
// writer into memory (ReportText, what vimtak-check draws from) gives the same bytes.
std::string report_written_by(const std::function<void(ReportSink&)>& write) {
  // A writable array, since mkdtemp replaces the six X characters in place; afterwards dir holds
  // the real directory name, which the path and the later rmdir both use.
  char dir[] = "/tmp/vimtak_report_XXXXXX";
  if (::mkdtemp(dir) == nullptr) {
    // ADD_FAILURE records the failure without leaving the function, as the ASSERT macros cannot be
    // used where a value is returned. The caller gets an empty string, and `write` never runs.
    ADD_FAILURE() << "no temporary directory";
    return {};
  }
  const std::string path = std::string(dir) + "/vimtak.out";
  std::string written;
  {
    // The inner block ends the ReportFile's life before the file is unlinked. The order of the
    // clean-up matters as well, because rmdir removes only an empty directory.
    ReportFile OUT;
    const int code = OUT.create(path.c_str());
    EXPECT_EQ(code, 0);
    // If the file cannot be created, `written` stays empty, and the comparison with the text in
    // memory below fails too for a writer that writes anything.
    if (code == 0) {
      write(OUT);
      // Closed before reading, so that the comparison sees the finished file and not one still
      // being written.
      OUT.close();
      written = read_file(path);
    }
  }
  ::unlink(path.c_str());
  ::rmdir(dir);
  // `write` is called a second time here, so a writer must give the same bytes on both calls and
  // must not depend on what its first call changed.
  ReportText in_memory;
  write(in_memory);
  EXPECT_TRUE(SameBytes(written, in_memory.bytes())) << "the report in memory";
  return written;
}

// The record is taken by reference and not copied, so the caller can inspect what OUT1 did to it.
// OUT1 runs twice on it, once for the file and once for memory, and the second run starts from the
// row counter the first one left.
std::string body_and_credits(CALCSTATE& s) {
  return report_written_by([&](ReportSink& OUT) {
    OUT1(s, OUT);
    write_credit_lines(OUT);
  });
}

// Shared by the body's line and by the appended line, so both must give the same text.
const std::string kWarning = "Увеличить площади поперечных сечений рессоры.";

// Three lines, which bring the 52 of the body to 55, or to 56 with the warning.
std::vector<std::string> credit_lines() {
  return {sp(49) + "*Программа разработана", sp(40) + "кафедрой прочности ЛА ТОРВЕЛАНИ",
          sp(45) + "проф., д.т.н. Г.Д. Невлоц"};
}

// Body lines 1 to 52 for record_with_results(), the body's warning line included when
// asked, as UTF-8.
std::vector<std::string> expected_body(bool with_warning) {
  // Each number is a literal of its own with its padding, so the field width can be seen: 2468.6
  // becomes " 2469" in five columns, while 246.3 becomes "   246" in six. The std::string around
  // some of them is needed because two plain literals cannot be joined with +.
  std::vector<std::string> lines = {
      sp(5) + "\"" + "ПРОЕКТИРОВОЧНЫЙ РАСЧЕТ ОСНОВНОЙ СТОЙКИ ШАССИ РЕССОРНОГО ТИПА",
      sp(26) + "ЛЕГКОГО САМОЛЕТА" + "\"",
      sp(26) + "(учебная версия)",
      sp(2),
      "  Признак посадки эксплуатационная работа -1 максимальная -0    prpos=" + std::string(" 1"),
      "  Вес самолета  Gs= " + std::string(" 600") + " кг         Площадь крыла  Skr= " + " 9.6" +
          " м2",
      "  Выбранное начальное давление в пневматике   " + std::string("2.00") + " кг/cм2",
      sp(2),
      "  Признак материала рессоры шасси  1-титановый 2-алюминиевый сплавы 3-сталь",
      "  4-углепластик  5- стеклопластик  6-базальтопластик  parmat=" + std::string(" 3"),
      sp(2),
      "  Начальная толщина рессоры у заделки на фюзеляже deln=" + std::string(" 20") + " мм",
      "  Конечная толщина рессоры у узла крепления колеса  delk=" + std::string(" 12") + " мм",
      sp(2),
      "  Начальная ширина рессоры у заделки на фюзеляже bn=" + std::string(" 60") + " мм",
      "  Конечная ширина рессоры у узла крепления колеса bk=" + std::string(" 40") + " мм",
      sp(2),
      // the body's warning line goes here
      sp(2),
      "  Максимальная вертикальная нагрузка на колесо кг  Pymax=" + std::string(" 1468") + " кг",
      sp(2),
      sp(2),
      sp(8) + "Нормируемая работа и работа деформирования шасси, нм",
      "      Анорм       Ашасси         Арессоры     Апневматика ",
      sp(5) + " 1234" + sp(8) + " 2469" + sp(12) + "  988" + sp(9) + "   246",
      sp(2),
      "    Вертикальная     Вертикальная      Обжатие рессоры   Обжатие стойки",
      "    нагрузка, кг     скорость, м/сек     dyр   dzр, мм     dy    dz, мм",
      "    Pymax=" + std::string(" 1468") + "        Vy=" + "3.10" + sp(9) + "  124" + sp(1) +
          "   -0" + sp(7) + "  188" + sp(1) + "  12",
      sp(2),
      "   Перегрузка    Вес стойки    Обжатие      Мах напряжен.  Коэфф. избытка",
      "      ny          Gст, кг     пневм, мм       кг/мм2       прочности",
      sp(5) + "3.25" + sp(9) + " 1.87" + sp(8) + "   64" + sp(10) + " 98.8" + sp(10) + " 1.23",
      sp(2),
      sp(2),
      "  Номер сечения рессоры 1-ось колеса; начальные и конечные координаты сечений;",
      "  приращения координат мм; нормальные напряжения от Py и максимальные кг/мм2 ",
      sp(2),
      "   i     zo     yo     z     y      dz     dy      Sx       Smax",
      sp(1),
      // i     zo     yo      z      y     dz     dy         Sx       Smax
      "   1    750      0    742     88     -8     88      0.0      0.0",
      "   2    670     40    662    118     -8     78      3.2      4.8",
      "   3    603     76    597    143     -6     67     12.3     15.7",
      "   4    536    112    531    167     -5     55     21.5     26.1",
      "   5    469    148    466    192     -3     44     30.6     37.2",
      "   6    402    184    400    219     -2     35     39.6     48.3",
      "   7    335    220    334    245     -1     25     48.7     59.3",
      "   8    268    256    267    273     -1     17     57.8     70.4",
      "   9    201    292    201    303     -0     11     66.9     81.5",
      "  10    134    328    134    333     -0      5     76.0     92.6",
      "  11     67    364     67    365     -0      1     85.2    103.7",
      "  12      0    400      0    400      0      0     94.3    114.9",
      sp(2),
  };
  if (with_warning) lines.insert(lines.begin() + 17, kWarning);
  return lines;
}

// Same order as body_and_credits: body first, then credits.
std::vector<std::string> expected_report(bool with_warning) {
  std::vector<std::string> lines = expected_body(with_warning);
  for (const std::string& credit : credit_lines()) lines.push_back(credit);
  return lines;
}

// Line W stands in the body from the 150th trial on.
class ReportBody : public ::testing::TestWithParam<int> {};

// The line count is checked apart from the bytes, so a missing or extra line shows up as a plain
// number. Both checks are EXPECT, so a wrong count does not hide the byte comparison.
TEST_P(ReportBody, WritesEveryLineByteForByte) {
  CALCSTATE s = record_with_results();
  // Replaces the 37 of the fixture. The parameter is an int and is narrowed explicitly; the values
  // used all fit in sixteen bits.
  s.KS = static_cast<std::int16_t>(GetParam());
  const bool with_warning = s.KS >= 150;
  const std::string written = body_and_credits(s);
  EXPECT_EQ(crlf_lines(written).size(), with_warning ? 56u : 55u);
  EXPECT_TRUE(SameBytes(crlf_text(expected_report(with_warning)), written));
}

// 149 and 150 are the two sides of the limit: the first expects 55 lines, the second 56.
INSTANTIATE_TEST_SUITE_P(Trials, ReportBody, ::testing::Values(1, 37, 149, 150, 151));

TEST(Out1, ChangesNothingButTheRowCounter) {
  CALCSTATE s = record_with_results();
  // Neither the zero of a fresh record nor the final 12, so a counter that OUT1 left alone would
  // be noticed.
  s.I = 3;
  CALCSTATE before = s;
  body_and_credits(s);
  EXPECT_EQ(s.I, s.KT);
  // The allowed change is made in the copy too, and then the two records must agree in every byte.
  // Comparing bytes is stricter than comparing values: it would even tell 0.0 from -0.0.
  before.I = s.KT;
  // The record has no padding: sixteen bytes of counters, then only 64-bit reals.
  EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
}

// A change to the record and the body lines (numbered 1 to 52, no warning line) it changes.
struct BodyCase {
  // Becomes the suffix of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the list cannot capture anything.
  void (*change)(CALCSTATE&);
  std::vector<std::pair<int, std::string>> lines;
};

// GoogleTest finds this function through the namespace of BodyCase; without it, a failure message
// would show the raw bytes of the structure.
void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportLine : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ReportLine, ChangesOnlyItsLines) {
  const BodyCase& c = GetParam();
  CALCSTATE s = record_with_results();
  c.change(s);
  // No case touches KS, which stays at 37, so the warning is absent and the numbers of the cases
  // match the positions in the list.
  std::vector<std::string> expected = expected_report(false);
  for (const auto& [number, text] : c.lines) expected[static_cast<std::size_t>(number - 1)] = text;
  EXPECT_TRUE(SameBytes(crlf_text(expected), body_and_credits(s)));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReportLine,
    ::testing::Values(
        // Six digits push the rest of lines 19 and 28 one character to the right.
        BodyCase{"six_digit_load",
                 [](CALCSTATE& s) { s.PYMAX = 123456.4; },
                 {{19, "  Максимальная вертикальная нагрузка на колесо кг  Pymax=" +
                           std::string("123456") + " кг"},
                  {28, "    Pymax=" + std::string("123456") + "        Vy=" + "3.10" + sp(9) +
                           "  124" + sp(1) + "   -0" + sp(7) + "  188" + sp(1) + "  12"}}},
        // Maximum-work landing: landing case 0 and no strength margin.
        BodyCase{"maximum_work",
                 [](CALCSTATE& s) {
                   s.PRPOS = 0;
                   s.ETA = 0;
                 },
                 {{5, "  Признак посадки эксплуатационная работа -1 максимальная -0    prpos=" +
                          std::string(" 0")},
                  {32, sp(5) + "3.25" + sp(9) + " 1.87" + sp(8) + "   64" + sp(10) + " 98.8" +
                           sp(10) + " 0.00"}}},
        // A DELX of -123.4 fills its four characters; wider inputs push their units.
        BodyCase{"wide_inputs",
                 [](CALCSTATE& s) {
                   // Rounds to -123 and takes the place of "  12", leaving no space after the
                   // field before it.
                   s.DELX = -123.4;
                   // Two digits fill the two columns of this field exactly, so nothing moves.
                   s.PARMAT = 12;
                   // Four digits in a field of three columns: the unit after it moves one place to
                   // the right.
                   s.DELN = 1000;
                   s.GS = 12345;
                   // Printed with one decimal as 123.5, five characters in a field of four, so the
                   // unit moves once more.
                   s.SKR = 123.45;
                 },
                 {{10, "  4-углепластик  5- стеклопластик  6-базальтопластик  parmat=" +
                           std::string("12")},
                  {12, "  Начальная толщина рессоры у заделки на фюзеляже deln=" +
                           std::string("1000") + " мм"},
                  {6, "  Вес самолета  Gs= " + std::string("12345") +
                          " кг         Площадь крыла  Skr= " + "123.5" + " м2"},
                  {28, "    Pymax=" + std::string(" 1468") + "        Vy=" + "3.10" + sp(9) +
                           "  124" + sp(1) + "   -0" + sp(7) + "  188" + sp(1) + "-123"}}}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

// The lines the final section writes without a body.
TEST(ReportAppendedLines, WarningThenCredits) {
  std::vector<std::string> expected = credit_lines();
  // The warning goes in front, giving four lines in all, with no blank line between it and the
  // credits.
  expected.insert(expected.begin(), kWarning);
  EXPECT_TRUE(SameBytes(crlf_text(expected), report_written_by([](ReportSink& OUT) {
                          write_warning_line(OUT);
                          write_credit_lines(OUT);
                        })));
}

TEST(ReportAppendedLines, CreditsOnly) {
  // Exactly the three credit lines are expected, so write_credit_lines may not add a separator or
  // a warning of its own.
  const std::string written = report_written_by([](ReportSink& OUT) { write_credit_lines(OUT); });
  EXPECT_TRUE(SameBytes(crlf_text(credit_lines()), written));
}

}  // namespace
}  // namespace vimtak::testing
