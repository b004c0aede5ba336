/*
 * Feeds whole reports to read_report and checks the two results it can give: a LegReport with the
 * table rows, design values and answers, or a ReportProblem that says what is wrong and where.
 * Good reports come from fixture files and pass through read_leg, which turns an unexpected
 * problem into a test failure. Broken ones are made by small editing helpers that replace, drop or
 * cut lines counted from 1, so those tests depend on the line layout and CR LF ends of
 * small.report. A table of FaultCase entries drives one parameterized test over the broken
 * reports. Further tests cover the encoding check, the label bytes and the wording of describe.
 */
#include "plot/report_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fixture_files.h"
#include "plot/report_encoding.h"
#include "plot/report_labels.h"

namespace vimtak::plot {
namespace {

using testing::fixture_bytes;

// The rows of fixtures/small.report, as written there.
const std::array<PointRow, KT> kSmallRows{{
    {1, 750, 0, 812, 250, 62, 250, 0.0, 0.0},
    {2, 670, 40, 722, 236, 52, 196, 40.5, 44.0},
    {3, 603, 76, 650, 230, 47, 154, 61.0, -70.5},
    {4, 536, 112, 578, 228, 42, 116, 75.2, 81.9},
    {5, 469, 148, 506, 231, 37, 83, 84.0, 91.3},
    {6, 402, 184, 434, 240, 32, 56, 90.1, 98.8},
    {7, 335, 220, 362, 253, 27, 33, 95.5, 120.0},
    {8, 268, 256, 291, 271, 23, 15, 93.0, 101.2},
    {9, 201, 292, 220, 297, 19, 5, 91.7, 99.0},
    {10, 134, 328, 146, 330, 12, 2, 89.9, 97.6},
    {11, 67, 364, 71, 365, 4, 1, 88.0, 95.4},
    {12, 0, 400, 0, 400, -0.0, 0, 90.2, 98.1},
}};

// The report as `iconv -f CP866 -t UTF-8` gives it: the report's Cyrillic letters
// (А..я from 0x80 to 0xAF and 0xE0 to 0xEF, Ё 0xF0, ё 0xF1) as two bytes each.
std::string utf8_from_cp866(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // A byte outside the ranges below keeps its own value as the code point. That is right for
    // ASCII, so the input should hold nothing else but ASCII and these letters.
    unsigned code = byte;
    if (byte >= 0x80 && byte <= 0xAF) code = 0x410 + (byte - 0x80);
    // The lower-case letters are split in code page 866: а to п end at 0xAF (U+043F), and р to я
    // go on from 0xE0 (U+0440). A single range would give wrong letters from р on.
    if (byte >= 0xE0 && byte <= 0xEF) code = 0x440 + (byte - 0xE0);
    if (byte == 0xF0) code = 0x401;
    if (byte == 0xF1) code = 0x451;
    if (code < 0x80) {
      text += c;
    } else {
      // Two bytes are enough because the highest code made here, 0x451, is below 0x800. For М,
      // 0x8C gives 0x41C: the upper bits 0x10 make 0xD0 and the lower six, 0x1C, make 0x9C.
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

// Unwraps a report that is expected to be good, so that a test can use its fields directly.
LegReport read_leg(std::string_view bytes) {
  ReportReading reading = read_report(bytes);
  if (const auto* problem = std::get_if<ReportProblem>(&reading)) {
    // ADD_FAILURE records the failure and goes on. The fatal macros return without a value, so
    // they cannot be used in a function that returns a LegReport.
    ADD_FAILURE() << "unexpected problem: " << describe(*problem) << " at line " << problem->line;
    // The caller still gets a report, with default contents, so its own checks may fail as well;
    // the message above is the one to read first.
    return {};
  }
  return std::get<LegReport>(std::move(reading));
}

// Compares with EXPECT_EQ, hence exactly, with no tolerance: a value read must be the same double
// as the literal. Zeros of either sign compare equal, so the sign of a zero has to be checked
// apart from this.
void expect_rows(const std::array<PointRow, KT>& read, const std::array<PointRow, KT>& expected) {
  for (int i = 0; i < KT; ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    EXPECT_EQ(read[i].I, expected[i].I);
    EXPECT_EQ(read[i].X0, expected[i].X0);
    EXPECT_EQ(read[i].Y0, expected[i].Y0);
    EXPECT_EQ(read[i].X, expected[i].X);
    EXPECT_EQ(read[i].Y, expected[i].Y);
    EXPECT_EQ(read[i].DXM, expected[i].DXM);
    EXPECT_EQ(read[i].DYM, expected[i].DYM);
    EXPECT_EQ(read[i].S, expected[i].S);
    EXPECT_EQ(read[i].MSMAX, expected[i].MSMAX);
  }
}

// Drops each CR, wherever it stands, so that CR LF becomes LF. The result no longer suits
// with_line, which looks for CR LF.
std::string with_lf_only(std::string bytes) {
  std::erase(bytes, '\r');
  return bytes;
}

// Replaces line `number` (1-based, CR LF kept) of the report.
std::string with_line(std::string bytes, int number, std::string_view text) {
  // The line must exist and end in CR LF. A search past the last line gives npos, and npos + 1
  // wraps to 0, which would start again at the top of the report.
  std::size_t start = 0;
  for (int k = 1; k < number; ++k) start = bytes.find('\n', start) + 1;
  // The end is the CR, not the LF, so the replacement leaves the line end in place and the lines
  // below keep their numbers. The new text may be longer or shorter than the old.
  const std::size_t end = bytes.find("\r\n", start);
  return bytes.replace(start, end - start, text);
}

// The report up to and including line `number`.
std::string up_to_line(const std::string& bytes, int number) {
  // Number 0 leaves the end at 0 and gives an empty string; without_line relies on this when it
  // drops the first line.
  std::size_t end = 0;
  for (int k = 0; k < number; ++k) end = bytes.find('\n', end) + 1;
  return bytes.substr(0, end);
}

// Joins what stands before the line to what follows its line end. The later lines move up by one,
// so when two lines are dropped in turn the lower one has to go first, as the margins heading case
// does with kHead + 6 and then kHead + 5.
std::string without_line(std::string bytes, int number) {
  const std::string head = up_to_line(bytes, number - 1);
  return head + bytes.substr(up_to_line(bytes, number).size());
}

// A line of an answer: its label, then `rest`.
std::string answer_line(const auto& label, std::string_view rest) {
  // The label's bytes are copied as they are, in code page 866. Whatever should follow the number,
  // such as a unit or a second label, is appended by the caller.
  return std::string(label.view()) + std::string(rest);
}

TEST(ReportReader, ReadsEveryColumnOfEveryRowWithCrLfOrLfAlone) {
  const std::string bytes = fixture_bytes("small.report");
  // Guards the comparison below: if the fixture had LF ends already, both reads would get the same
  // bytes and CR LF would go untested.
  ASSERT_NE(bytes.find("\r\n"), std::string::npos);
  expect_rows(read_leg(bytes).points, kSmallRows);
  expect_rows(read_leg(with_lf_only(bytes)).points, kSmallRows);
}

TEST(ReportReader, NegativeZeroKeepsItsSign) {
  const LegReport leg = read_leg(fixture_bytes("small.report"));
  // The last row prints its DXM as a negative zero. Only signbit can tell, since -0.0 == 0.0 holds
  // and expect_rows would accept either.
  EXPECT_TRUE(std::signbit(leg.points[KT - 1].DXM));
}

// Each value is kept twice, as text and as a number. The text holds what the number loses: "3.40"
// reads as 3.4, and the final zero survives only in the text.
TEST(ReportReader, KeepsTheDesignValuesAsPrinted) {
  const LegReport small = read_leg(fixture_bytes("small.report"));
  EXPECT_EQ(small.design.PYMAX.text, "612");
  EXPECT_EQ(small.design.NY.text, "2.85");
  EXPECT_EQ(small.design.GRES.text, "3.40");
  EXPECT_EQ(small.design.SMAXMAX.text, "120.0");
  EXPECT_EQ(small.design.ETA.text, "0.67");
  EXPECT_EQ(small.design.PYMAX.value, 612);
  EXPECT_EQ(small.design.GRES.value, 3.4);
  EXPECT_EQ(small.design.ETA.value, 0.67);
}

// The full report of an operational landing, 600 kg, steel, 20/12 mm, 60/40 mm, as
// vimtak writes it.
TEST(ReportReader, ReadsAFullReport) {
  const LegReport typical = read_leg(fixture_bytes("typical.report"));
  EXPECT_EQ(typical.design.PYMAX.text, "733");
  EXPECT_EQ(typical.design.NY.text, "3.11");
  EXPECT_EQ(typical.design.GRES.text, "4.86");
  EXPECT_EQ(typical.design.SMAXMAX.text, "164.1");
  EXPECT_EQ(typical.design.ETA.text, "0.49");
  EXPECT_FALSE(typical.warning);
  const PointRow first{1, 750, 0, 823, 284, 73, 284, 0.0, 0.0};
  const PointRow eighth{8, 268, 256, 282, 288, 14, 32, 151.8, 164.1};
  const PointRow root{12, 0, 400, 0, 400, 0, 0, 150.9, 163.5};
  for (const PointRow* row : {&first, &eighth, &root}) {
    // Points count from 1 and the array from 0, so point 8 is at index 7. These three rows are
    // samples from the start, the middle and the end of the table.
    const PointRow& read = typical.points[row->I - 1];
    SCOPED_TRACE("point " + std::to_string(row->I));
    EXPECT_EQ(read.X0, row->X0);
    EXPECT_EQ(read.Y, row->Y);
    EXPECT_EQ(read.DYM, row->DYM);
    EXPECT_EQ(read.MSMAX, row->MSMAX);
  }
}

void expect_answers(const DesignInputs& read, const std::array<std::string, 9>& printed) {
  // The order here must match the order of the printed strings, since the two are paired by index:
  // the fifth string is compared with PARMAT, for example. The pointers refer into the caller's
  // inputs and are used only during this call.
  const PrintedNumber* fields[] = {&read.PRPOS, &read.GS,   &read.SKR, &read.PO, &read.PARMAT,
                                   &read.DELN,  &read.DELK, &read.BN,  &read.BK};
  for (std::size_t k = 0; k < printed.size(); ++k) {
    SCOPED_TRACE("answer " + std::to_string(k + 1));
    EXPECT_EQ(fields[k]->text, printed[k]);
    EXPECT_EQ(fields[k]->value, std::stod(printed[k]));
  }
}

TEST(ReportReader, KeepsTheNineAnswersAsPrinted) {
  // The report is a temporary that lives until the end of the full expression, so the reference to
  // its inputs stays valid throughout the call.
  expect_answers(read_leg(fixture_bytes("small.report")).inputs,
                 {"1", "500", "9.0", "2.50", "3", "18", "10", "55", "35"});
  expect_answers(read_leg(fixture_bytes("typical.report")).inputs,
                 {"1", "600", "10.0", "2.00", "3", "20", "12", "60", "40"});
}

// A value wider than its field pushes the rest of its line to the right.
TEST(ReportReader, ReadsAnswersWiderThanTheirFields) {
  // The weight and the wing area share this line, so a wide weight moves the second label too. The
  // line can be read only by finding the labels, not by fixed columns.
  std::string bytes =
      with_line(fixture_bytes("small.report"), 6,
                answer_line(label::kWeight, "123456") + std::string(label::kWingArea.view()) +
                    "12345.5" + std::string(label::kWingAreaUnit.view()));
  // Each replacement stays within one line, so the later ones can still use the fixture's line
  // positions. The negative landing case is taken as printed: being a whole number is enough here.
  bytes = with_line(bytes, 5, answer_line(label::kLandingCase, "-32768"));
  bytes =
      with_line(bytes, 16, answer_line(label::kEndWidth, "1000") + std::string(label::kMm.view()));
  const LegReport leg = read_leg(bytes);
  EXPECT_EQ(leg.inputs.GS.text, "123456");
  EXPECT_EQ(leg.inputs.SKR.text, "12345.5");
  EXPECT_EQ(leg.inputs.PRPOS.text, "-32768");
  EXPECT_EQ(leg.inputs.BK.text, "1000");
}

// A report converted to UTF-8 reads as the report itself: every answer, value and
// row, with CR LF or LF alone, with or without a byte-order mark.
TEST(ReportReader, ReadsAReportConvertedToUtf8) {
  for (const char* fixture : {"small.report", "typical.report"}) {
    SCOPED_TRACE(fixture);
    const std::string cp866 = fixture_bytes(fixture);
    // The report read from code page 866 is the reference, so the same checks serve both fixtures
    // without a table of values for each.
    const LegReport original = read_leg(cp866);
    const std::string utf8 = utf8_from_cp866(cp866);
    // Shows that the conversion changed something; with equal bytes the loop below would only read
    // the original again.
    ASSERT_NE(utf8, cp866);
    for (const std::string& bytes :
         {utf8, with_lf_only(utf8), std::string("\xEF\xBB\xBF") + utf8}) {
      const LegReport converted = read_leg(bytes);
      expect_rows(converted.points, original.points);
      EXPECT_EQ(converted.inputs.PARMAT.text, original.inputs.PARMAT.text);
      EXPECT_EQ(converted.inputs.BK.text, original.inputs.BK.text);
      EXPECT_EQ(converted.design.SMAXMAX.text, original.design.SMAXMAX.text);
      EXPECT_EQ(converted.design.ETA.text, original.design.ETA.text);
    }
  }
}

TEST(ReportEncoding, TellsUtf8WithCyrillicFromCodePage866) {
  const std::string cp866 = fixture_bytes("typical.report");
  EXPECT_FALSE(is_utf8_with_cyrillic(cp866));
  EXPECT_TRUE(is_utf8_with_cyrillic(utf8_from_cp866(cp866)));
  EXPECT_FALSE(is_utf8_with_cyrillic("   1    750      0\r\n"));  // ASCII: the same in both
  EXPECT_FALSE(is_utf8_with_cyrillic(""));
  EXPECT_FALSE(is_utf8_with_cyrillic("\xC3\xA9t\xC3\xA9"));         // UTF-8, no Cyrillic
  // This string and the next three open with D0 90, a correct А. The Cyrillic is therefore there,
  // and only the bad bytes after it can make the answer false: one malformed form must spoil the
  // whole text.
  EXPECT_FALSE(is_utf8_with_cyrillic("\xD0\x90\xC0\x80"));          // an overlong form
  EXPECT_FALSE(is_utf8_with_cyrillic("\xD0\x90\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(is_utf8_with_cyrillic("\xD0\x90\xD0"));              // cut short
  EXPECT_FALSE(is_utf8_with_cyrillic("\xD0\x90\xF4\x90\x80\x80"));  // beyond U+10FFFF
  // The code page 866 letters that a two-byte UTF-8 form could start with (Ё, ё are
  // 0xF0, 0xF1) are followed by letters, never by continuation bytes.
  EXPECT_FALSE(is_utf8_with_cyrillic("\xF0\xAB\xAA"));  // "Ёлк"
  // Ё is U+0401, below the run that starts with А at U+0410, so a test for that run alone would
  // miss it.
  EXPECT_TRUE(is_utf8_with_cyrillic("\xD0\x81"));       // Ё
}

// Text that is valid already must come back unchanged, Cyrillic included.
TEST(ReportEncoding, ShowsAnyFileNameAsValidUtf8) {
  EXPECT_EQ(valid_utf8("runs/лег.out"), "runs/лег.out");
  // 0xFF never occurs in UTF-8, and the final 0xD0 opens a two-byte form that has no second byte.
  // Each becomes U+FFFD, the bytes EF BF BD. The literals are split because a hex escape would
  // otherwise take the following b as another digit.
  EXPECT_EQ(valid_utf8("a\xFF"
                       "b\xD0"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

// The report of a search that gave up holds the warning inside its body.
TEST(ReportReader, NotesTheWarningLine) {
  std::string bytes = fixture_bytes("small.report");
  const std::string warning = std::string(label::kWarning.view()) + "\r\n";
  // The insertion moves every line of the report down by one, yet the rows must come out the same,
  // so the reader cannot depend on absolute line positions.
  bytes.insert(0, warning);
  const LegReport leg = read_leg(bytes);
  EXPECT_TRUE(leg.warning);
  expect_rows(leg.points, kSmallRows);
}

// The expected values are written as literals or hex bytes rather than taken from the labels, so a
// label saved in another encoding fails here and not as a puzzling fault in the reader tests.
TEST(ReportLabels, AreTheReportsCodePage866Bytes) {
  EXPECT_EQ(label::kTableHeader.view(),
            "   i     zo     yo     z     y      dz     dy      Sx       Smax");
  // "  Мак...": М is 0x8C, а 0xA0, к 0xAA; the label ends in Latin "Pymax=".
  EXPECT_TRUE(label::kPymaxLine.view().starts_with("  \x8C\xA0\xAA"));
  EXPECT_TRUE(label::kPymaxLine.view().ends_with("  Pymax="));
  // Code page 866 uses one byte for each letter, so the size is also the printed width. The same
  // label in UTF-8 would be longer, with two bytes for each Cyrillic letter.
  EXPECT_EQ(label::kPymaxLine.size(), 57u);
  // "Gст": a Latin G, then с 0xE1 and т 0xE2.
  EXPECT_NE(label::kMarginsColumns.view().find("G\xE1\xE2, \xAA\xA3"), std::string_view::npos);
  EXPECT_EQ(label::kMarginsColumns.size(), 68u);
  EXPECT_EQ(label::kWarning.size(), 45u);
}

// In small.report: lines 1 to 18 the title and the answers (prpos on line 5, Gs and
// Skr on 6, po on 7, parmat on 10, deln, delk on 12, 13, bn, bk on 15, 16); then,
// counted from kHead, line 1 holds Pymax=, line 4 the margins heading, line 5 their
// values, line 7 the table header, line 8 the blank line, lines 9 to 20 the rows,
// lines 22 to 24 the credits.
constexpr int kHead = 18;
// The fixture is read at the first call and kept for the rest of the run. The reference is const
// and the helpers work on copies, so one case cannot alter the report that the next one edits.
const std::string& small() {
  static const std::string bytes = fixture_bytes("small.report");
  return bytes;
}

// One broken report and the problem it must give. The report is a function, so its bytes are built
// when the case runs, not when the table of cases is set up.
struct FaultCase {
  const char* what;
  std::function<std::string()> report;
  ReportFault fault;
  // Counted from 1 in the whole report, or 0 where no single line is to blame, as when a line is
  // missing.
  int line;
  // For MalformedRow, the point that was expected there; for ShortTable, how many rows were read
  // before the end; otherwise 0.
  int row;
  std::string_view answer = {};  // the answer named, as the report writes its name
};

// GoogleTest finds this by argument-dependent lookup and shows the case by its description instead
// of dumping the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.what;
}

class ReportFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReportFaults, AreNamedWithTheirLine) {
  const FaultCase& c = GetParam();
  // The report's bytes are a temporary that is gone after this statement, so the reading must not
  // refer to them.
  const ReportReading reading = read_report(c.report());
  // This check has to be fatal: if the report were read without a problem, the std::get below
  // would throw and hide the real cause.
  ASSERT_TRUE(std::holds_alternative<ReportProblem>(reading));
  const auto& problem = std::get<ReportProblem>(reading);
  EXPECT_EQ(problem.fault, c.fault) << describe(problem);
  EXPECT_EQ(problem.line, c.line);
  EXPECT_EQ(problem.row, c.row);
  EXPECT_EQ(problem.answer, c.answer);
}

// Row 5 as small.report has it, in columns of 4, seven times 6 and twice 9 characters. The first
// 55 characters therefore hold eight numbers, and substr(4) is the row without its point number.
const std::string kGoodRow5 = "   5    469    148    506    231     37     83     84.0     91.3";

INSTANTIATE_TEST_SUITE_P(
    ReportReader, ReportFaults,
    ::testing::Values(
        FaultCase{"empty file", [] { return std::string(); }, ReportFault::Empty, 0, 0},
        FaultCase{"blank lines", [] { return std::string("  \r\n \r\n\r\n"); }, ReportFault::Empty,
                  0, 0},
        FaultCase{"fold-over", [] { return fixture_bytes("fold_steel_thin.report"); },
                  ReportFault::FoldOver, 0, 0},
        FaultCase{"credits only", [] { return fixture_bytes("credits_only.report"); },
                  ReportFault::CreditsOnly, 0, 0},
        FaultCase{"other text", [] { return std::string("hello\r\n"); }, ReportFault::NoPointTable,
                  0, 0},
        FaultCase{"header misspelt",
                  [] {
                    // Only the case of the last heading differs, so the header must match letter
                    // for letter.
                    return with_line(small(), kHead + 7,
                                     "   i     zo     yo     z     y      dz"
                                     "     dy      Sx       SMAX");
                  },
                  ReportFault::NoPointTable, 0, 0},
        FaultCase{"header with a trailing space",
                  [] {
                    // The header has to be the whole line; a line that merely starts with it does
                    // not count as the table's header.
                    return with_line(small(), kHead + 7,
                                     std::string(label::kTableHeader.view()) + " ");
                  },
                  ReportFault::NoPointTable, 0, 0},
        FaultCase{"no Pymax line", [] { return without_line(small(), kHead + 1); },
                  ReportFault::NoPymax, 0, 0},
        FaultCase{"Pymax after the table",
                  [] { return without_line(small(), kHead + 1) + up_to_line(small(), kHead + 1); },
                  ReportFault::NoPymax, 0, 0},
        FaultCase{"Pymax not a number",
                  [] {
                    // The digit 1 is replaced by the letter l. The label is still found, so the
                    // fault is a malformed value on this line and not NoPymax, and stopping after
                    // the leading 6 would not do.
                    return with_line(small(), kHead + 1,
                                     std::string(label::kPymaxLine.view()) + "  6l2");
                  },
                  ReportFault::MalformedValues, kHead + 1, 0},
        FaultCase{"no margins heading", [] { return without_line(small(), kHead + 4); },
                  ReportFault::NoMargins, 0, 0},
        FaultCase{"margins heading just above the table",
                  [] { return without_line(without_line(small(), kHead + 6), kHead + 5); },
                  ReportFault::NoMargins, 0, 0},
        FaultCase{"four margin values",
                  [] {
                    // The value left out is the last one, ETA, which is 0.67 in the fixture. A
                    // short line must be refused, not read with a default in its place.
                    return with_line(small(), kHead + 5,
                                     "     2.85          3.40           58          120.0");
                  },
                  ReportFault::MalformedValues, kHead + 5, 0},
        FaultCase{"a letter in a row", [] { return fixture_bytes("malformed_row.report"); },
                  ReportFault::MalformedRow, kHead + 13, 5},
        FaultCase{"a row with eight numbers",
                  [] { return with_line(small(), kHead + 13, kGoodRow5.substr(0, 55)); },
                  ReportFault::MalformedRow, kHead + 13, 5},
        FaultCase{"a row with ten numbers",
                  [] { return with_line(small(), kHead + 13, kGoodRow5 + "      1.0"); },
                  ReportFault::MalformedRow, kHead + 13, 5},
        FaultCase{"a row out of order",
                  [] { return with_line(small(), kHead + 13, "   6" + kGoodRow5.substr(4)); },
                  ReportFault::MalformedRow, kHead + 13, 5},
        FaultCase{"a fractional point number",
                  [] { return with_line(small(), kHead + 13, " 5.0" + kGoodRow5.substr(4)); },
                  ReportFault::MalformedRow, kHead + 13, 5},
        FaultCase{
            "a value that is not finite",
            [] { return with_line(small(), kHead + 13, kGoodRow5.substr(0, 57) + "     inf"); },
            ReportFault::MalformedRow, kHead + 13, 5},
        FaultCase{"a blank line inside the table",
                  [] { return with_line(small(), kHead + 13, "  "); }, ReportFault::MalformedRow,
                  kHead + 13, 5},
        FaultCase{"the table cut after six rows", [] { return up_to_line(small(), kHead + 14); },
                  ReportFault::ShortTable, 0, 6},
        FaultCase{"the table cut after the header", [] { return up_to_line(small(), kHead + 8); },
                  ReportFault::ShortTable, 0, 0},
        FaultCase{"six rows, then the credits",
                  [] {
                    // Keeps rows 1 to 6 and skips to the line after kHead + 21, where the credits
                    // begin. A credit line then stands where point 7 belongs, which makes it a
                    // malformed row; ShortTable is for a report whose text ends too early.
                    return up_to_line(small(), kHead + 14) +
                           small().substr(up_to_line(small(), kHead + 21).size());
                  },
                  ReportFault::MalformedRow, kHead + 15, 7},
        FaultCase{"no landing case line", [] { return without_line(small(), 5); },
                  ReportFault::NoInput, 0, 0, "prpos"},
        FaultCase{"no thickness at the wheel", [] { return without_line(small(), 13); },
                  ReportFault::NoInput, 0, 0, "delk"},
        FaultCase{"the answers after the table",
                  [] {
                    // Moves the title and the answers below the table. The answer lines are all
                    // present but count only above the table, and the first one missed, prpos, is
                    // named.
                    return small().substr(up_to_line(small(), kHead).size()) +
                           up_to_line(small(), kHead);
                  },
                  ReportFault::NoInput, 0, 0, "prpos"},
        FaultCase{"a fractional landing case",
                  [] { return with_line(small(), 5, answer_line(label::kLandingCase, " 1.5")); },
                  ReportFault::MalformedValues, 5, 0, "prpos"},
        FaultCase{"a letter in the weight",
                  [] {
                    // The weight has a capital letter O for its middle zero. Two answers share
                    // this line, so the problem must name the one at fault, Gs here and Skr in the
                    // comma case below.
                    return with_line(small(), 6,
                                     answer_line(label::kWeight, " 5O0") +
                                         std::string(label::kWingArea.view()) + " 9.0 m2");
                  },
                  ReportFault::MalformedValues, 6, 0, "Gs"},
        FaultCase{"no wing area after the weight",
                  [] { return with_line(small(), 6, answer_line(label::kWeight, "  500")); },
                  ReportFault::MalformedValues, 6, 0, "Gs"},
        FaultCase{"a comma in the wing area",
                  [] {
                    // The weight before it is good, so the blame must pass to Skr. A decimal comma
                    // is not accepted in place of the point.
                    return with_line(small(), 6,
                                     answer_line(label::kWeight, " 500") +
                                         std::string(label::kWingArea.view()) + " 9,0" +
                                         std::string(label::kWingAreaUnit.view()));
                  },
                  ReportFault::MalformedValues, 6, 0, "Skr"},
        FaultCase{"a tyre pressure in words",
                  [] {
                    // The label and the unit are both intact, so the text between them is the only
                    // thing that can be refused.
                    return with_line(small(), 7,
                                     answer_line(label::kTyrePressure, " two") +
                                         std::string(label::kTyrePressureUnit.view()));
                  },
                  ReportFault::MalformedValues, 7, 0, "po"},
        FaultCase{"a thickness without its unit",
                  [] { return with_line(small(), 12, answer_line(label::kRootThickness, " 18")); },
                  ReportFault::MalformedValues, 12, 0, "deln"},
        FaultCase{"two numbers for a width",
                  [] {
                    // Exactly one number may stand between the label and the unit; taking the
                    // first and ignoring the second would hide a damaged line.
                    return with_line(
                        small(), 15,
                        answer_line(label::kRootWidth, " 55 56") + std::string(label::kMm.view()));
                  },
                  ReportFault::MalformedValues, 15, 0, "bn"},
        FaultCase{"material code 7",
                  [] { return with_line(small(), 10, answer_line(label::kMaterial2, " 7")); },
                  ReportFault::UnknownMaterial, 10, 0},
        FaultCase{"material code 0",
                  [] { return with_line(small(), 10, answer_line(label::kMaterial2, " 0")); },
                  ReportFault::UnknownMaterial, 10, 0},
        FaultCase{"UTF-8 with a sign no report holds",
                  [] { return with_line(utf8_from_cp866(small()), 3, "  (учебная версия) Ω"); },
                  ReportFault::NotCp866, 3, 0}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
      // GoogleTest allows only ASCII letters, digits and underscores in these names and needs them
      // unique. "six rows, then the credits" becomes "six_rows__then_the_credits", so two
      // descriptions that differ only in punctuation would clash.
      std::string name = info.param.what;
      for (char& c : name) {
        // The cast is needed because std::isalnum is undefined for a negative value other than
        // EOF, which a signed char can give.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// The problems are built in the order fault, line, row, answer, with the members left off taking
// their defaults.
TEST(ReportReader, DescribesEachFaultInItsOwnWords) {
  EXPECT_EQ(describe({ReportFault::FoldOver}),
            "no point table: the run ended in fold-over (the report holds only the warning and "
            "the credit lines)");
  EXPECT_EQ(describe({ReportFault::CreditsOnly}),
            "no point table: the report holds only the credit lines");
  // The line, 13, does not appear in the text; whoever shows the message adds it, as read_leg
  // does.
  EXPECT_EQ(describe({ReportFault::MalformedRow, 13, 5}),
            "malformed point-table row: point 5 and eight numbers expected");
  // Here 6 counts the rows that were read, while in the malformed row above 5 is the point that
  // was expected.
  EXPECT_EQ(describe({ReportFault::ShortTable, 0, 6}),
            "the report ends after 6 of the 12 point-table rows");
  EXPECT_EQ(describe({ReportFault::NoInput, 0, 0, "delk"}),
            "no line of the answer delk= above the point table");
  EXPECT_EQ(describe({ReportFault::MalformedValues, 6, 0, "Gs"}),
            "malformed line of the answer Gs=");
  // The bounds 1 to 6 match the two material cases above, which try 0 and 7, the nearest codes
  // outside them.
  EXPECT_EQ(describe({ReportFault::UnknownMaterial, 10}),
            "the material code parmat= names none of the materials 1 to 6");
  EXPECT_EQ(describe({ReportFault::NotCp866, 3}),
            "the report is not in code page 866: it is UTF-8 with a character that no report of "
            "vimtak holds");
}

}  // namespace
}  // namespace vimtak::plot
