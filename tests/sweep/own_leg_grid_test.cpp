// The design file's optional columns: the designer's own leg and material, read like
// every other column, ranges included, and refused at the row and column of the
// input at fault when the model cannot take a design of the row.
#include <gtest/gtest.h>

#include <string>

#include "sweep/design_grid.h"

namespace vimtak::sweep {
namespace {

// Reads design text through read_design_grid and checks both outcomes: a grid with the right
// designs, overrides and input texts, or a message naming the place at fault. The nine answer
// columns and one valid row for them are shared strings, and each test adds optional columns
// before or after them. Accepted files go through grid_of, while the refused ones are parameters
// of OwnLegRefused, compared by their full message.
const std::string kAnswers = "prpos,gs,skr,po,parmat,deln,delk,bn,bk";
const std::string kTypical = "1,600,10,2,3,20,12,60,40";

// A refused text is recorded as a failure but does not stop the caller, which gets a default grid;
// a test that indexes designs should assert the size first.
DesignGrid grid_of(const std::string& text) {
  tool::Result<DesignGrid> reading = read_design_grid(text, "d.csv");
  if (!reading) {
    ADD_FAILURE() << reading.outcome().message();
    return {};
  }
  return std::move(*reading);
}

TEST(OptionalColumns, AreReadInAnyOrderAndCaseWithTheirRanges) {
  // Two values of gam times two of xk make four designs: (1.7, 700), (1.7, 750), (1.9, 700), (1.9,
  // 750).
  const DesignGrid grid =
      grid_of("GAM," + kAnswers + ",yn,Xk\n1.7:1.9:0.2," + kTypical + ",250,700:750:50\n");
  ASSERT_EQ(grid.size(), 4u);
  // The indices are places in the fixed order of the optional inputs, so gam comes last here
  // although its column is first in the file.
  EXPECT_EQ(grid.optional_inputs(), (std::vector<int>{1, 2, 8}));  // yn, xk, gam
  const DesignOverrides first = grid.overrides(0);
  EXPECT_EQ(*first.gam, 1.7);
  EXPECT_EQ(*first.yn, 250);
  EXPECT_EQ(*first.xk, 700);
  EXPECT_FALSE(first.xn || first.yk || first.xkol || first.ykol || first.e || first.sb);
  EXPECT_EQ(*grid.overrides(1).xk, 750);  // the rightmost column varies fastest
  EXPECT_EQ(*grid.overrides(2).gam, 1.9);
  EXPECT_EQ(grid.design(3).deln, 20);
  const InputTexts texts = grid.input_texts(3);
  EXPECT_EQ(texts[0], "1");
  // The texts hold the nine answers first, so optional input i sits at 9 + i.
  EXPECT_EQ(texts[9 + 1], "250");
  EXPECT_EQ(texts[9 + 2], "750");
  EXPECT_EQ(texts[9 + 8], "1.9");
  EXPECT_EQ(texts[9 + 0], "") << "xn is not in the file";
}

TEST(OptionalColumns, AbsentAllTheGridIsTheNineAnswers) {
  const DesignGrid grid = grid_of(kAnswers + "\n" + kTypical + "\n");
  EXPECT_TRUE(grid.optional_inputs().empty());
  EXPECT_FALSE(any_given(grid.overrides(0)));
}

struct Refusal {
  const char* what;
  std::string file;
  const char* described;
  friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }
};

class OwnLegRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(OwnLegRefused, AtTheRowAndColumnOfTheInputAtFault) {
  const tool::Result<DesignGrid> reading = read_design_grid(GetParam().file, "d.csv");
  ASSERT_FALSE(reading);
  EXPECT_EQ(reading.outcome().message(), GetParam().described);
}

// Each message is compared whole, so its line, column and values count. The range 40:0:-20 gives
// yk 40, 20 and 0, and just the last puts the wheel end on the axle at (900, 0). In the last case
// the comma in 7,85 splits one cell into two, making 11 cells under 10 names.
INSTANTIATE_TEST_SUITE_P(
    Rows, OwnLegRefused,
    ::testing::Values(
        Refusal{"a spring end beyond the program's axle",
                kAnswers + ",xk\n" + kTypical + ",700\n" + kTypical + ",800\n",
                "d.csv, line 3, column 10 (xk): the wheel axle xkol=750 mm lies nearer the "
                "fuselage than the spring's wheel end xk=800 mm: the axle stub must point "
                "outwards (xkol >= xk)"},
        Refusal{"the one design of a range the model cannot take",
                "xkol,xk,yk," + kAnswers + "\n900,900,40:0:-20," + kTypical + "\n",
                "d.csv, line 2, column 1 (xkol): the wheel axle (xkol, ykol) = (900, 0) mm is "
                "the spring's wheel end (xk, yk): the axle stub has no length"},
        Refusal{"a modulus of 0", kAnswers + ",e\n" + kTypical + ",0:100:50\n",
                "d.csv, line 2, column 10 (e): e=0: the modulus of elasticity must be above 0 "
                "kg/mm²"},
        Refusal{"no material and only part of one's own",
                kAnswers + ",e,sb\n1,600,10,2,7,20,12,60,40,21000,120\n",
                "d.csv, line 2, column 5 (parmat): parmat=7 names none of the six materials: "
                "a material of your own needs e, sb and gam, and gam is missing"},
        Refusal{"an optional column named twice", kAnswers + ",xn,XN\n",
                "d.csv, line 1, column 11 (XN): the column is named twice"},
        Refusal{"an optional cell that is no number", kAnswers + ",gam\n" + kTypical + ",7,85\n",
                "d.csv, line 2: the row has 11 cells where the header names 10"}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name, so every other
      // character becomes an underscore. The descriptions must therefore still differ after that
      // replacement.
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
}  // namespace vimtak::sweep
