// The result file's rows: the columns each ending fills, and reals at full precision.
#include "sweep/result_table.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vimtak::sweep {
namespace {

// Checks how a design's result becomes one row of text. shortest_text is tested by reading its
// output back to the same double, and ResultLayout by comparing whole rows and headers. Most row
// tests start from numbered_result or failed_design, go through row_of, and use cells_of where
// single cells matter. The rule they share is that the ending decides which cells are filled,
// while the number of cells stays the same.
std::vector<std::string> cells_of(std::string row) {
  EXPECT_EQ(row.back(), '\n');
  row.pop_back();
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t comma; (comma = row.find(',', start)) != std::string::npos; start = comma + 1)
    cells.push_back(row.substr(start, comma - start));
  // What follows the last comma is a cell even when it is empty, as in the rows of failed designs.
  cells.push_back(row.substr(start));
  return cells;
}

double read_back(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

class ShortestText : public ::testing::TestWithParam<double> {};

TEST_P(ShortestText, ReadsBackToTheSameDouble) {
  const double value = GetParam();
  const std::string text = shortest_text(value);
  // The bits are compared because -0.0 == 0.0 holds for doubles, and a lost sign would go unseen.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(read_back(text)), std::bit_cast<std::uint64_t>(value))
      << text;
}

INSTANTIATE_TEST_SUITE_P(Values, ShortestText,
                         ::testing::Values(0.1, 733.1016622279315, 2.0 / 3.0, 1e-5, 1e21, -0.0,
                                           5e-324, std::numeric_limits<double>::max(),
                                           0.30000000000000004, 123456789.125));

TEST(ShortestTextForm, IsNoLongerThanNeeded) {
  EXPECT_EQ(shortest_text(600), "600");
  EXPECT_EQ(shortest_text(0.1), "0.1");
  EXPECT_EQ(shortest_text(2.5), "2.5");
  EXPECT_EQ(shortest_text(-0.0), "-0");
  // All 17 digits are needed here: "0.3" would read back as a neighbouring double.
  EXPECT_EQ(shortest_text(0.30000000000000004), "0.30000000000000004");
}

const InputTexts kInputs = {"1", "600", "10", "0.5", "3", "20", "12", "60", "40"};

// A result whose every quantity is a different number, so that a swapped column shows.
DesignResult numbered_result(DesignEnding ending) {
  DesignResult r;
  r.ending = ending;
  r.code = 0;
  r.KS = 119;
  double next = 1.5;
  // The list follows the order of the header from pymax to eta, so the row reads 1.5, 2.5 and so
  // on up to 15.5. A new quantity belongs at its column's place, and the expected rows then shift
  // with it.
  for (double* q : {&r.PYMAX, &r.VY, &r.WPOS, &r.WST, &r.ARESS, &r.APNEV, &r.NY, &r.DELY, &r.DELX,
                    &r.DELYR, &r.DELXR, &r.DPP, &r.GRES, &r.SMAXMAX, &r.ETA}) {
    *q = next;
    next += 1;
  }
  return r;
}

std::string row_of(const DesignResult& result, std::uint64_t number = 17,
                   const InputTexts& inputs = kInputs, char separator = ',') {
  return ResultLayout(separator).row({number, inputs, result});
}

TEST(ResultRow, HeaderNamesTheDesignInputsEndingCodeTrialAndResultsInOrder) {
  EXPECT_EQ(ResultLayout(',').header(),
            "design,prpos,gs,skr,po,parmat,deln,delk,bn,bk,ending,code,ks,pymax,vy,wpos,wst,"
            "aress,apnev,ny,dely,delx,delyr,delxr,dpp,gres,smaxmax,eta\n");
}

struct EndingCase {
  const char* name;
  DesignResult result;
  const char* row;
  friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

class RowOfEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(RowOfEnding, FillsTheColumnsOfItsEnding) {
  EXPECT_EQ(row_of(GetParam().result), GetParam().row);
}

// numbered_result sets every quantity, so the blanks in the fold-over row come from the ending and
// not from missing values: 13 of the 15 quantities are left out. An error also drops the trial
// number, which leaves 16 empty cells after the code. Each row still has 28 cells: the number, 9
// inputs, ending, code, trial and 15 quantities.
INSTANTIATE_TEST_SUITE_P(
    Endings, RowOfEnding,
    ::testing::Values(
        EndingCase{"converged", numbered_result(DesignEnding::Converged),
                   "17,1,600,10,0.5,3,20,12,60,40,converged,0,119,"
                   "1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5,12.5,13.5,14.5,15.5\n"},
        EndingCase{"not converged", numbered_result(DesignEnding::NotConverged),
                   "17,1,600,10,0.5,3,20,12,60,40,not-converged,0,119,"
                   "1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5,12.5,13.5,14.5,15.5\n"},
        EndingCase{"fold-over keeps only its trial, load and speed",
                   numbered_result(DesignEnding::FoldOver),
                   "17,1,600,10,0.5,3,20,12,60,40,fold-over,0,119,1.5,2.5,,,,,,,,,,,,,\n"},
        EndingCase{"error keeps only its code", failed_design(207),
                   "17,1,600,10,0.5,3,20,12,60,40,error,207,,,,,,,,,,,,,,,,\n"}));

TEST(ResultRow, EveryEndingHasAsManyCellsAsTheHeader) {
  const std::size_t columns = cells_of(ResultLayout(',').header()).size();
  // Error is tried here with all its quantities set, which must not add or remove a cell.
  for (DesignEnding ending : {DesignEnding::Converged, DesignEnding::NotConverged,
                              DesignEnding::FoldOver, DesignEnding::Error})
    EXPECT_EQ(cells_of(row_of(numbered_result(ending))).size(), columns) << ending_name(ending);
}

TEST(ResultRow, TheDesignNumberComesFirst) {
  EXPECT_EQ(cells_of(row_of(failed_design(200), 1))[0], "1");
  EXPECT_EQ(cells_of(row_of(failed_design(200), 10000000))[0], "10000000");
}

TEST(ResultRow, TheInputsAreWrittenAsTheirTextsWere) {
  // Texts such as "9.750", "1e0" and "+12" would come out differently if they were parsed and
  // written again, so they show that the row copies them.
  const InputTexts texts = {"-1", "600000", "9.750", "1e0", "0", "20.1", "+12", "60", "40"};
  const std::vector<std::string> cells = cells_of(row_of(failed_design(200), 1, texts));
  EXPECT_EQ(std::vector<std::string>(cells.begin() + 1, cells.begin() + 10),
            std::vector<std::string>(texts.begin(), texts.begin() + 9));
}

TEST(ResultRow, ASemicolonLayoutSeparatesBySemicolonsAndKeepsTheDecimalPoint) {
  EXPECT_EQ(ResultLayout(';').header().substr(0, 22), "design;prpos;gs;skr;po");
  EXPECT_EQ(row_of(numbered_result(DesignEnding::FoldOver), 3, kInputs, ';'),
            "3;1;600;10;0.5;3;20;12;60;40;fold-over;0;119;1.5;2.5;;;;;;;;;;;;;\n");
}

// A further group of columns, as a later option adds one: appended after the base
// columns, filled by the same rules.
void append_twice_the_load(std::string& row, const DesignRow& d) {
  // Appends the bare value only; the layout puts in the separators and the line feed, and leaves
  // the cell empty where the ending does not fill the column.
  row += shortest_text(2 * d.result.PYMAX);
}

const ResultColumn kExtraColumns[] = {
    {"twice", "twice the load", "kg", FilledIn::AfterBalance, append_twice_the_load}};

TEST(ResultLayout, AFurtherGroupOfColumnsFollowsTheBaseColumns) {
  const ResultLayout layout(',', {kExtraColumns});
  EXPECT_EQ(layout.size(), kResultColumns.size() + 1);
  // Indexes count from 0, so the first added column has the number of base columns as its index.
  EXPECT_EQ(layout.index_of("twice"), kResultColumns.size());
  EXPECT_EQ(layout.index_of("design"), 0u);
  EXPECT_EQ(layout.index_of("nothing"), std::nullopt);
  EXPECT_TRUE(layout.header().ends_with(",eta,twice\n"));
  // PYMAX is 1.5 in the numbered result, so the added cell holds 3, directly after the 15.5 of
  // eta.
  EXPECT_TRUE(
      layout.row({1, kInputs, numbered_result(DesignEnding::Converged)}).ends_with(",15.5,3\n"));
  // The last two cells, eta and twice, are both empty after an error, but their separators remain.
  EXPECT_TRUE(layout.row({1, kInputs, failed_design(200)}).ends_with(",,\n"));
}

TEST(EndingNames, ReadBackToTheirEndings) {
  for (DesignEnding ending : {DesignEnding::Converged, DesignEnding::NotConverged,
                              DesignEnding::FoldOver, DesignEnding::Error})
    EXPECT_EQ(ending_named(ending_name(ending)), ending);
  // The match is exact, so a capital letter is enough to make a name unknown.
  EXPECT_EQ(ending_named("Converged"), std::nullopt);
  EXPECT_EQ(ending_named(""), std::nullopt);
}

}  // namespace
}  // namespace vimtak::sweep
