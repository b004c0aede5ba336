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

std::vector<std::string> cells_of(std::string row) {
  EXPECT_EQ(row.back(), '\n');
  row.pop_back();
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t comma; (comma = row.find(',', start)) != std::string::npos; start = comma + 1)
    cells.push_back(row.substr(start, comma - start));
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
  EXPECT_EQ(shortest_text(0.30000000000000004), "0.30000000000000004");
}

constexpr DesignAnswers kAnswers{1, 600, 10, 0.5, 3, 20, 12, 60, 40};

// A result whose every quantity is a different number, so that a swapped column shows.
DesignResult numbered_result(DesignEnding ending) {
  DesignResult r;
  r.ending = ending;
  r.code = 0;
  r.KS = 119;
  double next = 1.5;
  for (double* q : {&r.PYMAX, &r.VY, &r.WPOS, &r.WST, &r.ARESS, &r.APNEV, &r.NY, &r.DELY, &r.DELX,
                    &r.DELYR, &r.DELXR, &r.DPP, &r.GRES, &r.SMAXMAX, &r.ETA}) {
    *q = next;
    next += 1;
  }
  return r;
}

TEST(ResultRow, HeaderNamesTheInputsEndingCodeTrialAndResultsInOrder) {
  EXPECT_EQ(result_header(),
            "prpos,gs,skr,po,parmat,deln,delk,bn,bk,ending,code,ks,pymax,vy,wpos,wst,aress,"
            "apnev,ny,dely,delx,delyr,delxr,dpp,gres,smaxmax,eta\n");
}

TEST(ResultRow, AConvergedDesignFillsEveryColumn) {
  EXPECT_EQ(result_row(kAnswers, numbered_result(DesignEnding::Converged)),
            "1,600,10,0.5,3,20,12,60,40,converged,0,119,"
            "1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5,12.5,13.5,14.5,15.5\n");
}

TEST(ResultRow, ANotConvergedDesignFillsEveryColumn) {
  EXPECT_EQ(result_row(kAnswers, numbered_result(DesignEnding::NotConverged)),
            "1,600,10,0.5,3,20,12,60,40,not-converged,0,119,"
            "1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5,12.5,13.5,14.5,15.5\n");
}

TEST(ResultRow, AFoldOverKeepsOnlyItsTrialLoadAndSpeed) {
  EXPECT_EQ(result_row(kAnswers, numbered_result(DesignEnding::FoldOver)),
            "1,600,10,0.5,3,20,12,60,40,fold-over,0,119,1.5,2.5,,,,,,,,,,,,,\n");
}

TEST(ResultRow, AnErrorKeepsOnlyItsCode) {
  EXPECT_EQ(result_row(kAnswers, failed_design(207)),
            "1,600,10,0.5,3,20,12,60,40,error,207,,,,,,,,,,,,,,,,\n");
}

TEST(ResultRow, EveryEndingHasAsManyCellsAsTheHeader) {
  const std::size_t columns = cells_of(result_header()).size();
  for (DesignEnding ending : {DesignEnding::Converged, DesignEnding::NotConverged,
                              DesignEnding::FoldOver, DesignEnding::Error})
    EXPECT_EQ(cells_of(result_row(kAnswers, numbered_result(ending))).size(), columns)
        << ending_name(ending);
}

TEST(ResultRow, NegativeIntegerAnswersAndDecimalInputsAreWrittenAsGiven) {
  const DesignAnswers answers{-1, 612.5, 9.75, 2, 0, 20.1, 12, 60, 40};
  EXPECT_EQ(cells_of(result_row(answers, failed_design(200)))[0], "-1");
  EXPECT_EQ(cells_of(result_row(answers, failed_design(200)))[1], "612.5");
  EXPECT_EQ(cells_of(result_row(answers, failed_design(200)))[4], "0");
  EXPECT_EQ(cells_of(result_row(answers, failed_design(200)))[5], "20.1");
}

TEST(CutShortLine, SaysHowFarTheRunCame) {
  EXPECT_EQ(cut_short_line(12, 1000), "# cut short: interrupted after 12 of 1000 designs\n");
}

}  // namespace
}  // namespace vimtak::sweep
