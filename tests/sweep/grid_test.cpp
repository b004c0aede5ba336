// The design file: numbers and ranges of one cell, then whole files with their header,
// rows, expansion order and faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/real.h"
#include "input/answer_reader.h"
#include "sweep/design_grid.h"
#include "sweep/grid_cell.h"

namespace vimtak::sweep {
namespace {

// Lists a cell through count() and value(i), the two calls by which a range is read without being
// stored. It suits ranges that fit in memory; the test of a wide range asks for single values
// instead.
std::vector<double> values_of(const CellValues& cell) {
  std::vector<double> values;
  for (std::uint64_t i = 0; i < cell.count(); ++i) values.push_back(cell.value(i));
  return values;
}

// ---- One cell -------------------------------------------------------------------

struct CellCase {
  const char* text;
  CellKind kind;
  std::vector<double> values;  // exactly these doubles, in this order
  friend void PrintTo(const CellCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class CellExpansion : public ::testing::TestWithParam<CellCase> {};

// The vectors are compared with ==, so a value one unit of the last place away fails. The literals
// in the cases are the doubles nearest to the same decimals, which the reader must arrive at too.
// The sign of a zero escapes this comparison and has tests of its own further down.
TEST_P(CellExpansion, GivesExactlyTheNearestDoubles) {
  const CellCase& c = GetParam();
  const tool::Result<CellValues> cell = read_cell(c.text, c.kind);
  ASSERT_TRUE(cell) << cell.outcome().message() << c.text;
  EXPECT_EQ(values_of(*cell), c.values) << c.text;
}

// An integer cell may be spelled in any way whose value is whole, so 1e1 is 10, and both ends of
// the 16-bit range belong to it. 12345678901234567890 has more digits than a double holds and must
// still give the nearest one.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CellExpansion,
    ::testing::Values(
        CellCase{"600", CellKind::Real, {600}}, CellCase{"0.5", CellKind::Real, {0.5}},
        CellCase{".5", CellKind::Real, {0.5}}, CellCase{"5.", CellKind::Real, {5}},
        CellCase{"+2", CellKind::Real, {2}}, CellCase{"-3.25", CellKind::Real, {-3.25}},
        CellCase{"1.5e3", CellKind::Real, {1500}}, CellCase{"2E-1", CellKind::Real, {0.2}},
        CellCase{"0.1", CellKind::Real, {0.1}},
        CellCase{"12345678901234567890", CellKind::Real, {12345678901234567890.0}},
        CellCase{"1e1", CellKind::Integer, {10}}, CellCase{"-32768", CellKind::Integer, {-32768}},
        CellCase{"32767", CellKind::Integer, {32767}}));

// A range goes from its start in whole steps for as long as the stop is not passed: 5:7:10 gives 5
// alone, and 6:1:-2 gives 6, 4, 2 because 0 lies beyond 1. Where start and stop are equal the
// direction of the step does not matter, so 5:5:-1 is one value. The decimal cases catch a reader
// that adds up binary steps: 0.1 added three times gives 0.30000000000000004 and not 0.3.
INSTANTIATE_TEST_SUITE_P(
    Ranges, CellExpansion,
    ::testing::Values(CellCase{"10:30:5", CellKind::Real, {10, 15, 20, 25, 30}},
                      // stop off the grid: the last value is the last grid point before it
                      CellCase{"10:34.999:5", CellKind::Real, {10, 15, 20, 25, 30}},
                      CellCase{"10:35:5", CellKind::Real, {10, 15, 20, 25, 30, 35}},
                      CellCase{"30:10:-5", CellKind::Real, {30, 25, 20, 15, 10}},
                      CellCase{"5:5:1", CellKind::Real, {5}},
                      CellCase{"5:5:-1", CellKind::Real, {5}},
                      CellCase{"5:7:10", CellKind::Real, {5}},
                      // decimal steps: every value is the double of its decimal, the stop included
                      // although (0.3 - 0) / 0.1 falls just below 3 in binary
                      CellCase{"0:0.3:0.1", CellKind::Real, {0, 0.1, 0.2, 0.3}},
                      CellCase{"0.1:0.3:0.1", CellKind::Real, {0.1, 0.2, 0.3}},
                      CellCase{"0.7:1:0.1", CellKind::Real, {0.7, 0.8, 0.9, 1.0}},
                      CellCase{"1:1.05:0.01", CellKind::Real, {1, 1.01, 1.02, 1.03, 1.04, 1.05}},
                      CellCase{"-1:1:0.5", CellKind::Real, {-1, -0.5, 0, 0.5, 1}},
                      CellCase{"1e1:3e1:1e1", CellKind::Real, {10, 20, 30}},
                      CellCase{"2.5:10:2.5e0", CellKind::Real, {2.5, 5, 7.5, 10}},
                      CellCase{"1:6:1", CellKind::Integer, {1, 2, 3, 4, 5, 6}},
                      CellCase{"0:1:1", CellKind::Integer, {0, 1}},
                      CellCase{"6:1:-2", CellKind::Integer, {6, 4, 2}}));

struct FaultCase {
  const char* text;
  CellKind kind;
  // Compared in full, so the wording of the cell reader and these cases must change together.
  const char* message;  // the whole message
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class CellFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CellFault, IsNamedPlainly) {
  const FaultCase& c = GetParam();
  const tool::Result<CellValues> cell = read_cell(c.text, c.kind);
  EXPECT_EQ(cell.outcome().failure(), tool::Failure::BadInput) << c.text;
  EXPECT_EQ(cell.outcome().message(), c.message) << c.text;
}

// Some spellings that the C library's number readers accept, such as 0x10, inf and nan, are
// refused here, and so is a number with text after it, like 12mm. 1e400 is well formed but greater
// than the largest double, about 1.8e308, and therefore gets a message of its own. The small side
// is treated differently: 1e-400 is accepted as zero in the dialog cases below.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, CellFault,
    ::testing::Values(
        FaultCase{"", CellKind::Real, "the cell is empty"},
        FaultCase{"abc", CellKind::Real, "\"abc\" is neither a number nor a range start:stop:step"},
        FaultCase{"12mm", CellKind::Real,
                  "\"12mm\" is neither a number nor a range start:stop:step"},
        FaultCase{"12;5", CellKind::Real,
                  "\"12;5\" is neither a number nor a range start:stop:step"},
        FaultCase{"1 2", CellKind::Real, "\"1 2\" is neither a number nor a range start:stop:step"},
        FaultCase{"0x10", CellKind::Real,
                  "\"0x10\" is neither a number nor a range start:stop:step"},
        FaultCase{"inf", CellKind::Real, "\"inf\" is neither a number nor a range start:stop:step"},
        FaultCase{"nan", CellKind::Real, "\"nan\" is neither a number nor a range start:stop:step"},
        FaultCase{".", CellKind::Real, "\".\" is neither a number nor a range start:stop:step"},
        FaultCase{"1e", CellKind::Real, "\"1e\" is neither a number nor a range start:stop:step"},
        FaultCase{"--1", CellKind::Real, "\"--1\" is neither a number nor a range start:stop:step"},
        FaultCase{"1e400", CellKind::Real, "\"1e400\" is beyond the range of 64-bit numbers"},
        FaultCase{"-1e400", CellKind::Real, "\"-1e400\" is beyond the range of 64-bit numbers"}));

// A range needs exactly three parts, each of them a number, and a step of -0.0 counts as zero.
// 1:2:1e-16 is refused because, counted in units of 1e-16, its start is 10000000000000000, a
// number of 17 digits. 1e30:2e30:1e30 is refused as well, while the equally short
// 1e-22:2e-22:1e-22 is accepted among the text cases below.
INSTANTIATE_TEST_SUITE_P(
    BadRanges, CellFault,
    ::testing::Values(
        FaultCase{"1:2", CellKind::Real, "\"1:2\" is neither a number nor a range start:stop:step"},
        FaultCase{"1:2:3:4", CellKind::Real,
                  "\"1:2:3:4\" is neither a number nor a range start:stop:step"},
        FaultCase{"1::1", CellKind::Real,
                  "\"1::1\" is neither a number nor a range start:stop:step"},
        FaultCase{"1:x:1", CellKind::Real,
                  "\"1:x:1\" is neither a number nor a range start:stop:step"},
        FaultCase{"1:2:0", CellKind::Real, "the step of the range \"1:2:0\" is zero"},
        FaultCase{"1:2:-0.0", CellKind::Real, "the step of the range \"1:2:-0.0\" is zero"},
        FaultCase{"1:5:-1", CellKind::Real,
                  "the step of the range \"1:5:-1\" leads away from its stop"},
        FaultCase{"5:1:1", CellKind::Real,
                  "the step of the range \"5:1:1\" leads away from its stop"},
        FaultCase{"1:2:1e-16", CellKind::Real,
                  "the range \"1:2:1e-16\" cannot be expanded exactly: its start, stop and step "
                  "need more than 15 significant digits in common"},
        FaultCase{"1e30:2e30:1e30", CellKind::Real,
                  "the range \"1e30:2e30:1e30\" cannot be expanded exactly: its start, stop and "
                  "step need more than 15 significant digits in common"}));

// The whole range is judged, not its start alone: 1:6:0.5 begins with the integer 1 but goes on to
// 1.5, and 32760:32800:10 begins inside the limits but has 32770 as its second value.
INSTANTIATE_TEST_SUITE_P(
    IntegerColumns, CellFault,
    ::testing::Values(
        FaultCase{"1.5", CellKind::Integer, "\"1.5\" is not an integer from -32768 to 32767"},
        FaultCase{"40000", CellKind::Integer, "\"40000\" is not an integer from -32768 to 32767"},
        FaultCase{"-32769", CellKind::Integer, "\"-32769\" is not an integer from -32768 to 32767"},
        FaultCase{"1:6:0.5", CellKind::Integer,
                  "the range \"1:6:0.5\" has values that are not integers from -32768 to 32767"},
        FaultCase{"0.5:3:1", CellKind::Integer,
                  "the range \"0.5:3:1\" has values that are not integers from -32768 to 32767"},
        FaultCase{"32760:32800:10", CellKind::Integer,
                  "the range \"32760:32800:10\" has values that are not integers from -32768 to "
                  "32767"}));

// The number the dialog stores for `answer`: read by its own reader from a console
// input, rounded to 64 bits as the dialog stores an answer.
std::uint64_t dialog_bits(const std::string& answer) {
  // A pipe plays the console here. One short line fits into its buffer, so the write returns
  // although nobody is reading yet, and closing the writing end first lets the reader meet the end
  // of input after the line.
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  const std::string line = answer + "\n";
  EXPECT_EQ(::write(ends[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
  ::close(ends[1]);
  AnswerReader reader(ends[0]);
  const RealAnswer read = reader.read_real();
  ::close(ends[0]);
  // A code other than 0 marks the test as failed, but the function goes on and still returns the
  // bits of what was read.
  EXPECT_EQ(read.code, 0) << answer;
  // The assignment to Real is where the answer is rounded to 64 bits, the step in which the last
  // place is settled, so the bits are taken from `stored` and not from `read.value`.
  const Real stored = read.value;
  return stored.bits();
}

// Takes the double through the same type as dialog_bits, so that both sides are compared as bit
// patterns; unlike ==, that tells 0 from -0.
std::uint64_t bits_of(double value) {
  const Real stored = value;
  return stored.bits();
}

struct DialogCase {
  const char* cell;
  std::vector<const char*> answers;  // the same values typed as the dialog's answers
  friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << '"' << c.cell << '"'; }
};

class DialogNumbers : public ::testing::TestWithParam<DialogCase> {};

// Numbers with 6 to 9 decimals whose double, rounded once from the decimal, lies one
// unit of the last place away from the dialog's (digits gathered in extended
// precision, scaled, then rounded to 64 bits); ranges whose values are such numbers.
TEST_P(DialogNumbers, EveryValueIsTheDoubleTheDialogStoresForItsDecimal) {
  const DialogCase& c = GetParam();
  const tool::Result<CellValues> cell = read_cell(c.cell, CellKind::Real);
  ASSERT_TRUE(cell) << cell.outcome().message();
  // Checked before the loop, which runs over `answers` and asks the cell for a value at each of
  // those indices.
  ASSERT_EQ(cell->count(), c.answers.size());
  for (std::size_t i = 0; i < c.answers.size(); ++i) {
    // The answers double as the expected texts, so they must be spelled as text() gives them: the
    // range that starts at 43.519480 has 43.51948 as its first text, without the trailing zero.
    EXPECT_EQ(cell->text(i), c.answers[i]);
    EXPECT_EQ(bits_of(cell->value(i)), dialog_bits(c.answers[i])) << c.answers[i];
  }
}

// 1e-400 and -1e-400 both come to zero, so their bits check the sign against the dialog's own
// result. In the ranges an inner value such as 20.005884 does not stand in the cell and must be
// formed from start and step, yet it has to equal what the dialog reads from the typed decimal.
INSTANTIATE_TEST_SUITE_P(
    Cells, DialogNumbers,
    ::testing::Values(
        DialogCase{"20.005884", {"20.005884"}}, DialogCase{"665.272672", {"665.272672"}},
        DialogCase{"10.105823", {"10.105823"}}, DialogCase{"2.094638", {"2.094638"}},
        DialogCase{"575.1632745", {"575.1632745"}}, DialogCase{"12.1712669", {"12.1712669"}},
        DialogCase{"3.49146223", {"3.49146223"}}, DialogCase{"62.32172117", {"62.32172117"}},
        DialogCase{"24.542413539", {"24.542413539"}}, DialogCase{"31.059756535", {"31.059756535"}},
        DialogCase{"1e-400", {"1e-400"}}, DialogCase{"-1e-400", {"-1e-400"}},
        DialogCase{"20.005883:20.005885:0.000001", {"20.005883", "20.005884", "20.005885"}},
        DialogCase{"43.519480:43.519484:0.000002", {"43.51948", "43.519482", "43.519484"}},
        DialogCase{"8.4254260:8.4254280:0.0000010", {"8.425426", "8.425427", "8.425428"}}));

TEST(DialogNumbers, ASmallNumberBeyondTheDoublesIsZeroAsInTheDialog) {
  const tool::Result<CellValues> cell = read_cell("1e-400", CellKind::Real);
  ASSERT_TRUE(cell) << cell.outcome().message();
  EXPECT_EQ(cell->value(0), 0.0);
  // The comparison with 0.0 holds for -0.0 too, so the sign needs this check of its own.
  EXPECT_FALSE(std::signbit(cell->value(0)));
  const tool::Result<CellValues> negative = read_cell("-1e-400", CellKind::Real);
  ASSERT_TRUE(negative) << negative.outcome().message();
  EXPECT_TRUE(std::signbit(negative->value(0)));
}

TEST(Cell, NegativeZeroKeepsItsSign) {
  const tool::Result<CellValues> cell = read_cell("-0", CellKind::Real);
  ASSERT_TRUE(cell) << cell.outcome().message();
  EXPECT_TRUE(std::signbit(cell->value(0)));
}

TEST(Cell, AWideRangeIsCountedWithoutBeingListed) {
  const tool::Result<CellValues> cell = read_cell("1:1000000000000:1", CellKind::Real);
  ASSERT_TRUE(cell) << cell.outcome().message();
  // The last index is one less than the count, since value(i) is 1 + i here. At 8 bytes a value, a
  // stored list would take about 8 terabytes, so the count and the last value must both come from
  // arithmetic.
  EXPECT_EQ(cell->count(), 1000000000000u);
  EXPECT_EQ(cell->value(999999999999u), 1000000000000.0);
}

struct TextCase {
  const char* text;
  CellKind kind;
  std::vector<std::string> texts;  // the texts of the values, in order
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class CellTexts : public ::testing::TestWithParam<TextCase> {};

// Goes through text(i) alone; the numbers of such cells are covered by the expansion tests above.
TEST_P(CellTexts, AreTheNumberAsWrittenOrTheRangesExactDecimals) {
  const TextCase& c = GetParam();
  const tool::Result<CellValues> cell = read_cell(c.text, c.kind);
  ASSERT_TRUE(cell) << cell.outcome().message() << c.text;
  std::vector<std::string> texts;
  for (std::uint64_t i = 0; i < cell->count(); ++i) texts.push_back(cell->text(i));
  EXPECT_EQ(texts, c.texts);
}

// A single number keeps its spelling, so +2, 1.50 and 1.5e3 come back as they were written. The
// values of a range are written anew as plain decimals, without an exponent or trailing zeros:
// 1e1:3e1:1e1 gives 10, 20, 30, and 20.0:21.0:0.25 begins with 20. The range of 1e-22 shows that
// this holds for very small values too, which are written out with all their zeros.
INSTANTIATE_TEST_SUITE_P(
    Values, CellTexts,
    ::testing::Values(
        TextCase{"600000", CellKind::Real, {"600000"}}, TextCase{"1.50", CellKind::Real, {"1.50"}},
        TextCase{"+2", CellKind::Real, {"+2"}}, TextCase{"1.5e3", CellKind::Real, {"1.5e3"}},
        TextCase{".5", CellKind::Real, {".5"}}, TextCase{"-0", CellKind::Real, {"-0"}},
        TextCase{"1e0", CellKind::Integer, {"1e0"}},
        TextCase{"15:16:0.5", CellKind::Real, {"15", "15.5", "16"}},
        TextCase{"0:0.3:0.1", CellKind::Real, {"0", "0.1", "0.2", "0.3"}},
        TextCase{"-1:1:0.5", CellKind::Real, {"-1", "-0.5", "0", "0.5", "1"}},
        TextCase{"1e1:3e1:1e1", CellKind::Real, {"10", "20", "30"}},
        TextCase{"599000:601000:1000", CellKind::Real, {"599000", "600000", "601000"}},
        TextCase{"0.001:0.003:0.001", CellKind::Real, {"0.001", "0.002", "0.003"}},
        TextCase{"20.0:21.0:0.25", CellKind::Real, {"20", "20.25", "20.5", "20.75", "21"}},
        TextCase{"1e-22:2e-22:1e-22",
                 CellKind::Real,
                 {"0.0000000000000000000001", "0.0000000000000000000002"}},
        TextCase{"3:1:-1", CellKind::Integer, {"3", "2", "1"}}));

// ---- Whole files ------------------------------------------------------------------

constexpr const char* kHeader = "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n";

// A reading that fails is reported here and replaced by an empty grid, so the calling test goes on
// instead of reaching into a failed result. A test that asks for a design by index should
// therefore assert the size first.
DesignGrid grid_of(const std::string& text, std::uint64_t max = kDefaultDesignLimit) {
  tool::Result<DesignGrid> reading = read_design_grid(text, "designs.csv", max);
  if (!reading) {
    ADD_FAILURE() << reading.outcome().message();
    return {};
  }
  // `*reading` names an object, so without the move the grid would be copied and not handed over.
  return std::move(*reading);
}

// deln and bn are the columns that the ordering tests vary. Listing them in pairs shows the order
// of expansion at a glance: design i stands at places 2i and 2i + 1, thickness first, whatever the
// order of the columns in the file.
std::vector<double> thicknesses_and_widths(const DesignGrid& grid) {
  std::vector<double> values;
  for (std::uint64_t i = 0; i < grid.size(); ++i) {
    const DesignAnswers a = grid.design(i);
    values.insert(values.end(), {a.deln, a.bn});
  }
  return values;
}

TEST(Grid, OneRowOfNumbersIsOneDesignWithEveryAnswer) {
  const DesignGrid grid = grid_of(std::string(kHeader) + "1,600,10,2,3,20,12,60,40\n");
  ASSERT_EQ(grid.size(), 1u);
  const DesignAnswers a = grid.design(0);
  EXPECT_EQ(a.prpos, 1);
  EXPECT_EQ(a.gs, 600);
  EXPECT_EQ(a.skr, 10);
  EXPECT_EQ(a.po, 2);
  EXPECT_EQ(a.parmat, 3);
  EXPECT_EQ(a.deln, 20);
  EXPECT_EQ(a.delk, 12);
  EXPECT_EQ(a.bn, 60);
  EXPECT_EQ(a.bk, 40);
  EXPECT_EQ(grid.line_of(0), 2);
}

TEST(Grid, ARowIsTheProductOfItsRangesWithTheRightmostColumnFastest) {
  const DesignGrid grid = grid_of(std::string(kHeader) + "1,600,10,2,3,20:24:2,12,50:60:10,40\n");
  // Three thicknesses times two widths make six designs. bn stands to the right of deln, so it
  // runs through 50 and 60 before deln moves on from 20 to 22.
  EXPECT_EQ(grid.size(), 6u);
  EXPECT_EQ(thicknesses_and_widths(grid),
            (std::vector<double>{20, 50, 20, 60, 22, 50, 22, 60, 24, 50, 24, 60}));
}

TEST(Grid, TheFileOrderOfTheColumnsDecidesWhichVariesFastest) {
  const DesignGrid grid = grid_of(
      "bn,deln,prpos,gs,skr,po,parmat,delk,bk\n"
      "50:60:10,20:24:2,1,600,10,2,3,12,40\n");
  // The six designs of the test above in another order: with bn to the left, the thickness runs
  // through 20, 22 and 24 while the width stays at 50, and then again at 60.
  EXPECT_EQ(thicknesses_and_widths(grid),
            (std::vector<double>{20, 50, 22, 50, 24, 50, 20, 60, 22, 60, 24, 60}));
}

TEST(Grid, RowsFollowEachOtherInFileOrderAndKnowTheirLines) {
  const DesignGrid grid = grid_of(std::string(kHeader) +
                                  "1,600,10,2,3,20:22:2,12,60,40\n"
                                  "\n"
                                  "1,600,10,2,3,30,12,70:90:10,40\n");
  EXPECT_EQ(thicknesses_and_widths(grid),
            (std::vector<double>{20, 60, 22, 60, 30, 70, 30, 80, 30, 90}));
  const std::vector<int> lines = {2, 2, 4, 4, 4};
  for (std::uint64_t i = 0; i < grid.size(); ++i)
    EXPECT_EQ(grid.line_of(i), lines[i]) << "design " << i;
}

TEST(Grid, HeaderNamesIgnoreCaseAndBlanksAndCrLfLinesAndAByteOrderMarkAreTaken) {
  const DesignGrid grid = grid_of(
      "\xEF\xBB\xBF"
      "PRPOS, GS ,Skr,po,parmat,deln,delk,bn,bk\r\n"
      "\r\n"
      "  0 ,\t800,10,2,3:4:1,20,12,60,40\r\n");
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(grid.design(0).prpos, 0);
  EXPECT_EQ(grid.design(0).gs, 800);
  EXPECT_EQ(grid.design(1).parmat, 4);
  EXPECT_EQ(grid.line_of(1), 3);
}

// A header without rows is accepted and gives no designs, while a file without even a header is a
// fault, as the cases further down show.
TEST(Grid, AHeaderAloneIsAnEmptyGrid) {
  EXPECT_EQ(grid_of(kHeader).size(), 0u);
}

// Ten thicknesses times ten widths are exactly the 100 designs allowed; a grid is refused when it
// goes beyond the limit, not when it meets it.
TEST(Grid, TheLimitMayBeReachedExactly) {
  EXPECT_EQ(grid_of(std::string(kHeader) + "1,600,10,2,3,1:10:1,12,1:10:1,40\n", 100).size(), 100u);
}

// ---- Separators and quotes ------------------------------------------------------------

// The designs of a grid: for each, its answers as numbers and as texts.
struct Listed {
  std::vector<std::vector<double>> numbers;
  // Kept beside the numbers because equal numbers can be spelled differently, as 1.5 and 1.50; a
  // stray quote or blank in a cell's text would show up here and not in `numbers`.
  std::vector<InputTexts> texts;
  std::vector<int> lines;
  bool operator==(const Listed&) const = default;
};

Listed listed(const DesignGrid& grid) {
  Listed l;
  for (std::uint64_t i = 0; i < grid.size(); ++i) {
    const DesignAnswers a = grid.design(i);
    // prpos and parmat are converted so that all nine answers fit into one vector of doubles.
    l.numbers.push_back({static_cast<double>(a.prpos), a.gs, a.skr, a.po,
                         static_cast<double>(a.parmat), a.deln, a.delk, a.bn, a.bk});
    l.texts.push_back(grid.input_texts(i));
    l.lines.push_back(grid.line_of(i));
  }
  return l;
}

// The yardstick for the other spellings. Its first row makes 2 x 3 = 6 designs from the ranges of
// parmat and deln, and its second makes 3 from the widths 85, 90 and 95, nine in all.
const std::string kCommaForm =
    "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n"
    "1,600,10,2,3:4:1,20:24:2,12,60,40\n"
    "0,612.5,9.75,1.8,5,31.5,17.25,85:95:5,62.5\n";

struct FormCase {
  const char* name;
  std::string text;
  friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

class SameDesigns : public ::testing::TestWithParam<FormCase> {};

TEST_P(SameDesigns, AsTheCommaForm) {
  const DesignGrid comma = grid_of(kCommaForm);
  const DesignGrid other = grid_of(GetParam().text);
  // Asserted before the comparison because two failed readings would both be empty grids and so
  // compare equal.
  ASSERT_EQ(other.size(), 9u);
  EXPECT_EQ(listed(other), listed(comma));
}

// Each form keeps its rows on the lines they have in the comma form, since the line numbers are
// compared as well. Blanks inside quotes must be dropped like those around them: \" 600 \" has to
// give the text 600, or the texts would differ while the numbers agree.
INSTANTIATE_TEST_SUITE_P(
    Forms, SameDesigns,
    ::testing::Values(
        FormCase{"semicolons",
                 "prpos;gs;skr;po;parmat;deln;delk;bn;bk\n"
                 "1;600;10;2;3:4:1;20:24:2;12;60;40\n"
                 "0;612.5;9.75;1.8;5;31.5;17.25;85:95:5;62.5\n"},
        FormCase{
            "every cell quoted",
            "\"prpos\",\"gs\",\"skr\",\"po\",\"parmat\",\"deln\",\"delk\",\"bn\",\"bk\"\n"
            "\"1\",\"600\",\"10\",\"2\",\"3:4:1\",\"20:24:2\",\"12\",\"60\",\"40\"\n"
            "\"0\",\"612.5\",\"9.75\",\"1.8\",\"5\",\"31.5\",\"17.25\",\"85:95:5\",\"62.5\"\n"},
        FormCase{"semicolons, some cells quoted, blanks inside and around the quotes, CR LF",
                 "\xEF\xBB\xBF\"prpos\";gs;skr;po;parmat;deln;delk;bn;\"bk\"\r\n"
                 "1;\" 600 \";10;2;\"3:4:1\" ;20:24:2;12;60;40\r\n"
                 "0; \"612.5\";9.75;1.8;5;31.5;17.25;85:95:5;62.5\r\n"},
        FormCase{"semicolons and every header name quoted",
                 "\"prpos\";\"gs\";\"skr\";\"po\";\"parmat\";\"deln\";\"delk\";\"bn\";\"bk\"\n"
                 "1;600;10;2;3:4:1;20:24:2;12;60;40\n"
                 "0;612.5;9.75;1.8;5;31.5;17.25;85:95:5;62.5\n"}));

TEST(Separator, IsTakenFromTheHeader) {
  EXPECT_EQ(grid_of(kCommaForm).separator(), ',');
  // A header alone is enough for this, as no cell of a row has a say in the separator.
  EXPECT_EQ(grid_of("prpos;gs;skr;po;parmat;deln;delk;bn;bk\n").separator(), ';');
  // A semicolon inside quotes does not count.
  EXPECT_EQ(read_design_grid("\"prpos;\",gs,skr,po,parmat,deln,delk,bn,bk\n", "d.csv")
                .outcome()
                .message(),
            "d.csv, line 1, column 1 (prpos;): unknown column \"prpos;\"; the columns are "
            "prpos,gs,skr,po,parmat,deln,delk,bn,bk "
            "and, optionally, xn,yn,xk,yk,xkol,ykol,e,sb,gam");
}

struct FileFault {
  const char* name;
  std::string text;
  std::uint64_t max;
  // A fault in a cell is placed by the number of its column in the file, counted from 1, followed
  // by the header's name for it in brackets. Where that name is empty or could not be read, the
  // number stands alone.
  const char* described;  // the message as the program prints it
  friend void PrintTo(const FileFault& c, std::ostream* os) { *os << c.name; }
};

class GridFault : public ::testing::TestWithParam<FileFault> {};

// The file name given here opens the expected messages, so the two must agree.
TEST_P(GridFault, NamesTheLineAndTheColumn) {
  const FileFault& c = GetParam();
  const tool::Result<DesignGrid> reading = read_design_grid(c.text, "designs.csv", c.max);
  ASSERT_FALSE(reading) << c.name;
  EXPECT_EQ(reading.outcome().failure(), tool::Failure::BadInput) << c.name;
  EXPECT_EQ(reading.outcome().message(), c.described) << c.name;
}

// A row without a fault. Behind a bad header it leaves the header as the sole cause, and ahead of
// a bad row it shows that the line number follows the fault.
const std::string kRow = "1,600,10,2,3,20,12,60,40\n";

// Position 38 of kHeader is its line end, so the inserted comma makes a tenth column without a
// name. In a comma file 9,75 has to be quoted to reach the number reader as one cell. A doubled
// quote inside a quoted cell stands for one quote, hence 2\"0 in that message. The last case asks
// for 1000 x 1000 x 1000 x 10^9 = 10^18 designs, which must be refused from the count, without
// listing them.
INSTANTIATE_TEST_SUITE_P(
    Files, GridFault,
    ::testing::Values(
        FileFault{"empty file", "", kDefaultDesignLimit,
                  "designs.csv, line 1: the file is empty; it needs a header naming "
                  "prpos,gs,skr,po,parmat,deln,delk,bn,bk"},
        FileFault{"blank lines only", "\n  \n", kDefaultDesignLimit,
                  "designs.csv, line 1: the file is empty; it needs a header naming "
                  "prpos,gs,skr,po,parmat,deln,delk,bn,bk"},
        FileFault{"header lacks columns", "prpos,gs,skr,po,parmat,deln,bn\n" + kRow,
                  kDefaultDesignLimit,
                  "designs.csv, line 1: the header lacks the column(s) delk,bk"},
        FileFault{"unknown column", "prpos,gs,skr,tyre,parmat,deln,delk,bn,bk\n" + kRow,
                  kDefaultDesignLimit,
                  "designs.csv, line 1, column 4 (tyre): unknown column \"tyre\"; the columns "
                  "are prpos,gs,skr,po,parmat,deln,delk,bn,bk and, optionally, "
                  "xn,yn,xk,yk,xkol,ykol,e,sb,gam"},
        FileFault{"column named twice", "prpos,gs,skr,po,parmat,deln,delk,bn,bk,GS\n" + kRow,
                  kDefaultDesignLimit,
                  "designs.csv, line 1, column 10 (GS): the column is named twice"},
        FileFault{"trailing comma in header", std::string(kHeader).insert(38, ",") + kRow,
                  kDefaultDesignLimit,
                  "designs.csv, line 1, column 10: unknown column \"\"; the columns are "
                  "prpos,gs,skr,po,parmat,deln,delk,bn,bk and, optionally, "
                  "xn,yn,xk,yk,xkol,ykol,e,sb,gam"},
        FileFault{"short row", std::string(kHeader) + kRow + "1,600,10,2,3,20,12,60\n",
                  kDefaultDesignLimit,
                  "designs.csv, line 3: the row has 8 cells where the header names 9"},
        FileFault{"bad cell after a blank line",
                  std::string(kHeader) + "\n" + kRow + "1,600,10,2,x7,20,12,60,40\n",
                  kDefaultDesignLimit,
                  "designs.csv, line 4, column 5 (parmat): \"x7\" is neither a number nor a "
                  "range start:stop:step"},
        FileFault{"cell in a reordered column",
                  "bk,deln,prpos,gs,skr,po,parmat,delk,bn\n"
                  "40,20:10:1,1,600,10,2,3,12,60\n",
                  kDefaultDesignLimit,
                  "designs.csv, line 2, column 2 (deln): the step of the range \"20:10:1\" "
                  "leads away from its stop"},
        FileFault{"zero step", std::string(kHeader) + "1,600,10,2,3,20,12,60:80:0,40\n",
                  kDefaultDesignLimit,
                  "designs.csv, line 2, column 8 (bn): the step of the range \"60:80:0\" is zero"},
        FileFault{"grid over the limit in its second row",
                  std::string(kHeader) + "1,600,10,2,3,1:10:1,12,1:10:1,40\n" +
                      "1,600,10,2,3,20,12,60:61:1,40\n",
                  101,
                  "designs.csv, line 3: with this row the grid has more than 101 designs, the "
                  "limit (--max N raises it)"},
        FileFault{"a decimal comma in a semicolon file",
                  "prpos;gs;skr;po;parmat;deln;delk;bn;bk\n1;612,5;10;2;3;20;12;60;40\n",
                  kDefaultDesignLimit,
                  "designs.csv, line 2, column 2 (gs): \"612,5\" has a comma; numbers are "
                  "written with a decimal point"},
        FileFault{"a quoted decimal comma in a comma file",
                  std::string(kHeader) + "1,600,\"9,75\",2,3,20,12,60,40\n", kDefaultDesignLimit,
                  "designs.csv, line 2, column 3 (skr): \"9,75\" has a comma; numbers are "
                  "written with a decimal point"},
        FileFault{"a quote not closed", std::string(kHeader) + "1,600,10,2,3,\"20,12,60,40\n",
                  kDefaultDesignLimit,
                  "designs.csv, line 2, column 6 (deln): the quoted cell has no closing quote on "
                  "its line"},
        FileFault{"text after a closing quote",
                  std::string(kHeader) + "1,600,10,\"2\"0,3,20,12,60,40\n", kDefaultDesignLimit,
                  "designs.csv, line 2, column 4 (po): the cell goes on after its closing quote"},
        FileFault{"a quote not closed in the header", "prpos,\"gs,skr,po,parmat,deln,delk,bn,bk\n",
                  kDefaultDesignLimit,
                  "designs.csv, line 1, column 2: the quoted cell has no closing quote on its "
                  "line"},
        FileFault{"a doubled quote inside a cell",
                  std::string(kHeader) + "1,600,10,2,3,\"2\"\"0\",12,60,40\n", kDefaultDesignLimit,
                  "designs.csv, line 2, column 6 (deln): \"2\"0\" is neither a number nor a "
                  "range start:stop:step"},
        FileFault{"one row far over the default limit",
                  std::string(kHeader) + "1,600,10,2,3,1:1000:1,1:1000:1,1:1000:1,1:1e9:1\n",
                  kDefaultDesignLimit,
                  "designs.csv, line 2: with this row the grid has more than 1000000 designs, "
                  "the limit (--max N raises it)"}));

}  // namespace
}  // namespace vimtak::sweep
