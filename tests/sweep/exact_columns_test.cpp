// vimtak-sweep --exact: the exact columns after the others, filled on converged rows
// with what vimtak-check's own computation gives, empty on every other row; without
// --exact the file is as it was.
#include "sweep/exact_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shortest_text.h"
#include "sweep/design_run.h"
#include "sweep_binary.h"

namespace vimtak::sweep::testing {
namespace {

const std::string kDesigns =
    "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n"
    "1,600,10,2,3,20,12,60,40\n"     // converged at trial 119
    "1,600,10,0.5,3,20,12,60,40\n"   // not converged
    "0,1450,11,1.8,3,9,8,30,30\n"    // fold-over
    "1,600,10,2,7,20,12,60,40\n"     // no material 7: run-time error 200
    "1,550,20,2.5,1,29,24,90,70\n";  // converged, descent velocity below the band

const std::vector<std::string> kExactNames = {
    "exact_dely",      "exact_dely_diff", "exact_pymax",    "exact_eta",
    "screen_velocity", "screen_reaction", "screen_inertia", "screen_reserve"};

TEST(ExactColumns, FilledOnConvergedRowsWithTheChecksOwnNumbers) {
  const SweepOutcome exact =
      run_sweep_binary({{{"d.csv", kDesigns}}, {}, {"--exact", "-j", "2", "d.csv"}});
  ASSERT_EQ(exact.status, 0) << exact.err;
  const std::vector<std::string> lines = lines_of(exact.files.at("d.results.csv"));
  ASSERT_EQ(lines.size(), 1u + 5u);
  const std::vector<std::string> header = cells_of(lines[0]);
  ASSERT_EQ(kExactColumns.size(), kExactNames.size());
  // The exact columns come last, in their order.
  const std::size_t first = header.size() - kExactNames.size();
  for (std::size_t i = 0; i < kExactNames.size(); ++i) EXPECT_EQ(header[first + i], kExactNames[i]);
  EXPECT_EQ(header[first - 1], "eta");

  const DesignAnswers answers[] = {{1, 600, 10, 2, 3, 20, 12, 60, 40},
                                   {1, 600, 10, 0.5, 3, 20, 12, 60, 40},
                                   {0, 1450, 11, 1.8, 3, 9, 8, 30, 30},
                                   {1, 600, 10, 2, 7, 20, 12, 60, 40},
                                   {1, 550, 20, 2.5, 1, 29, 24, 90, 70}};
  for (const std::size_t row : {0u, 4u}) {
    const std::vector<std::string> cells = cells_of(lines[1 + row]);
    const check::ExactSummary e = run_design_exact({answers[row], {}}).exact;
    ASSERT_TRUE(e.computed && e.shaped && e.balanced);
    EXPECT_EQ(cells[first + 0], shortest_text(e.dely));
    EXPECT_EQ(cells[first + 1], shortest_text(e.dely_difference));
    EXPECT_EQ(cells[first + 2], shortest_text(e.pymax));
    EXPECT_EQ(cells[first + 3], shortest_text(e.eta));
  }
  // The typical design: every screen rule but the reserve passes; the light wing
  // loading's descent velocity lies below the band.
  const std::vector<std::string> typical = cells_of(lines[1]);
  EXPECT_EQ(std::vector<std::string>(typical.begin() + first + 4, typical.end()),
            (std::vector<std::string>{"passed", "passed", "passed", "not-met"}));
  EXPECT_EQ(cells_of(lines[5])[first + 4], "not-met");
  for (const std::size_t row : {1u, 2u, 3u}) {
    const std::vector<std::string> cells = cells_of(lines[1 + row]);
    ASSERT_EQ(cells.size(), header.size()) << lines[1 + row];
    for (std::size_t i = first; i < cells.size(); ++i) EXPECT_EQ(cells[i], "") << lines[1 + row];
  }

  // Without --exact: the same rows without the exact columns.
  const SweepOutcome plain = run_sweep_binary({{{"d.csv", kDesigns}}, {}, {"-j", "2", "d.csv"}});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::vector<std::string> plain_lines = lines_of(plain.files.at("d.results.csv"));
  ASSERT_EQ(plain_lines.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> cells = cells_of(lines[i]);
    cells.resize(first);
    EXPECT_EQ(cells, cells_of(plain_lines[i]));
  }
}

}  // namespace
}  // namespace vimtak::sweep::testing
