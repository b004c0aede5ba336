// The real vimtak-sweep with the designer's own leg and material: the program's values
// named give the program's rows, an own leg gives the rows of the program's stages on
// that leg, a design the model cannot take is refused, and the summary names the leg
// and material of the lightest design.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/design_setup.h"
#include "app/search.h"
#include "core/shortest_text.h"
#include "sweep_binary.h"

namespace vimtak::sweep::testing {
namespace {

// Each sweep test hands design text to sweep(), which runs the real binary and returns its status,
// error text and files; Results then looks up cells of the result file by row and column name.
// Expected values come from a second run of the binary, from calling the model's stages directly,
// or from the README. The status is asserted before a result file is opened, because a refused run
// leaves none. Numbers are mostly compared as text, so a difference in the last digit shows.
const std::string kAnswers = "prpos,gs,skr,po,parmat,deln,delk,bn,bk";

// The reference designs of every ending (as tests/golden has them).
const std::vector<std::string> kReferenceRows = {
    "1,600,10,2,3,20,12,60,40",  "0,600,10,2,3,20,12,60,40",  "1,550,20,2.5,1,29,24,90,70",
    "1,300,8,4,3,40,40,120,120", "1,600,10,.5,3,20,12,60,40", "0,1450,11,1.8,3,9,8,30,30",
    "1,600,10,2,7,20,12,60,40"};

// The cells of a result file by row and column name.
struct Results {
  // Columns are found by name, so tests do not depend on where the optional columns stand. Rows
  // leave out the header: row 0 is the second line of the file.
  explicit Results(const std::string& text) {
    std::vector<std::string> lines = lines_of(text);
    EXPECT_EQ(lines.at(0).rfind("design,", 0), 0u) << "the header first";
    const std::vector<std::string> names = cells_of(lines.at(0));
    for (std::size_t i = 0; i < names.size(); ++i) column[names[i]] = i;
    header = names;
    for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(cells_of(lines[i]));
  }
  // An unknown column or a row past the end throws, which fails the test instead of reading a
  // wrong cell.
  const std::string& at(std::size_t row, const std::string& name) const {
    return rows.at(row).at(column.at(name));
  }
  // Every result cell of a row: from `ending` to `eta`.
  std::vector<std::string> results(std::size_t row) const {
    // The + 1 keeps eta itself in the half-open range. Input columns stay out, because the same
    // design may be spelled differently in two files.
    const auto& r = rows.at(row);
    return {r.begin() + static_cast<long>(column.at("ending")),
            r.begin() + static_cast<long>(column.at("eta")) + 1};
  }
  std::map<std::string, std::size_t> column;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// The input is named d.csv, so the results are found under d.results.csv.
SweepOutcome sweep(const std::string& designs) {
  return run_sweep_binary({{{"d.csv", designs}}, {}, {"-j", "3", "d.csv"}});
}

TEST(OwnLegSweep, TheProgramsValuesNamedGiveTheProgramsRows) {
  // All three texts describe the same designs: geometry names the leg in plain numbers, and
  // spelled gives the same values in reverse column order and other notations, such as 7.5e2 for
  // 750 and -0.0e3 for 0.
  std::string plain = kAnswers + "\n";
  std::string geometry = kAnswers + ",xn,yn,xk,yk,xkol,ykol\n";
  std::string spelled = "ykol,xkol,yk,xk,yn,xn," + kAnswers + "\n";
  for (const std::string& row : kReferenceRows) {
    plain += row + "\n";
    geometry += row + ",0,400,670,40,750,0\n";
    spelled += "-0.0e3,7.5e2,40.0,670.000,4e2,0.," + row + "\n";
  }
  // The material of the table named, for the rows of the table's materials.
  std::string material = kAnswers + ",e,sb,gam\n";
  // Entry i belongs to reference row i, so the third, with parmat 1, has its own values. The last
  // reference row has parmat 7, which names no material of the table, and is left out.
  const char* table[] = {"21000,120,7.85", "21000,120,7.85", "10000,110,4.5",
                         "21000,120,7.85", "21000,120,7.85", "21000,120,7.85"};
  for (std::size_t i = 0; i + 1 < kReferenceRows.size(); ++i)
    material += kReferenceRows[i] + "," + table[i] + "\n";

  const SweepOutcome reference = sweep(plain);
  ASSERT_EQ(reference.status, 0) << reference.err;
  const Results expected(reference.files.at("d.results.csv"));
  for (const std::string& file : {geometry, spelled, material}) {
    const SweepOutcome outcome = sweep(file);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Results got(outcome.files.at("d.results.csv"));
    // Asserted, not expected, since the loop below uses the same index in both files.
    ASSERT_EQ(got.rows.size(),
              file == material ? kReferenceRows.size() - 1 : kReferenceRows.size());
    for (std::size_t i = 0; i < got.rows.size(); ++i)
      EXPECT_EQ(got.results(i), expected.results(i)) << "row " << i + 1 << " of\n" << file;
  }
}

TEST(OwnLegSweep, AnOwnLegIsTheProgramsStagesOnThatLegWithItsInputsAsWritten) {
  const SweepOutcome outcome = sweep(kAnswers +
                                     ",xn,yn,xk,yk,xkol,ykol,e,sb,gam\n"
                                     "1,600,10,2,3,30,18,80,60,0,250,850,30,930,0,21000,120,7.85\n"
                                     "1,600,10,2,7,30,18,80,60,0,250,850,30,930,0,9200,130,1.6\n"
                                     "1,600,10,2,3,30,18,80,60,0,250,800:850:50,30,930,0,2.1e4,"
                                     "120,7.85\n");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const Results got(outcome.files.at("d.results.csv"));
  // The optional columns follow the base columns in their own order.
  const std::vector<std::string> tail(got.header.end() - 9, got.header.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"xn", "yn", "xk", "yk", "xkol", "ykol", "e", "sb", "gam"}));
  // The range 800:850:50 on the third line gives two designs, so three lines make four rows.
  ASSERT_EQ(got.rows.size(), 4u);
  EXPECT_EQ(got.at(2, "xk"), "800");
  // The cell keeps the text of the input, not the 21000 it stands for.
  EXPECT_EQ(got.at(3, "e"), "2.1e4");

  // The values follow the order of the optional columns: xn, yn, xk, yk, xkol, ykol, e, sb, gam.
  const DesignOverrides leg{0, 250, 850, 30, 930, 0, 21000, 120, 7.85};
  DesignOverrides own = leg;
  own.e = 9200;
  own.sb = 130;
  own.gam = 1.6;
  const DesignAnswers steel{1, 600, 10, 2, 3, 30, 18, 80, 60};
  DesignAnswers no_material = steel;
  no_material.parmat = 7;
  // Row 3 has the numbers of row 0 in another spelling and must match the same leg. Row 2, with xk
  // 800, serves only for the comparison after the loop.
  const struct {
    std::size_t row;
    DesignAnswers answers;
    DesignOverrides overrides;
  } cases[] = {{0, steel, leg}, {1, no_material, own}, {3, steel, leg}};
  for (const auto& c : cases) {
    // A fresh state for each case keeps one design's results out of the next; set-up, search and
    // finish must run in this order.
    CALCSTATE s{};
    set_up_design(s, c.answers, c.overrides);
    ASSERT_EQ(search_design_load(s), Ending::Converged);
    finish_ending(s, Ending::Converged, [](const CALCSTATE&) {});
    EXPECT_EQ(got.at(c.row, "ending"), "converged");
    EXPECT_EQ(got.at(c.row, "ks"), std::to_string(s.KS)) << "row " << c.row;
    EXPECT_EQ(got.at(c.row, "pymax"), shortest_text(s.PYMAX.value())) << "row " << c.row;
    EXPECT_EQ(got.at(c.row, "dely"), shortest_text(s.DELY.value())) << "row " << c.row;
    EXPECT_EQ(got.at(c.row, "gres"), shortest_text(s.GRES.value())) << "row " << c.row;
    EXPECT_EQ(got.at(c.row, "eta"), shortest_text(s.ETA.value())) << "row " << c.row;
  }
  EXPECT_NE(got.at(2, "pymax"), got.at(3, "pymax")) << "xk changes the design";
}

TEST(OwnLegSweep, ADesignTheModelCannotTakeIsRefusedWithNoResultFile) {
  // The range gives 600, 700 and 800, and only 800 passes the axle at 750; that one design refuses
  // the whole file.
  const SweepOutcome outcome = sweep(kAnswers + ",xk\n1,600,10,2,3,20,12,60,40,600:800:100\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(lines_of(outcome.err).at(0),
            "vimtak-sweep: d.csv, line 2, column 10 (xk): the wheel axle xkol=750 mm lies nearer "
            "the fuselage than the spring's wheel end xk=800 mm: the axle stub must point outwards "
            "(xkol >= xk)");
  EXPECT_EQ(outcome.files.size(), 1u) << "only the design file";
}

// Text that does not start with a number gives 0, as from_chars then leaves the value alone.
double number(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(OwnLegSweep, TheSummaryNamesTheLegAndMaterialOfTheLightestDesign) {
  // Two values each of yn, xk and gam and three of deln make 24 designs.
  const SweepOutcome outcome = sweep("yn,xk,xkol,gam," + kAnswers +
                                     "\n250:400:150,700:850:150,930,7.85:8:0.15,"
                                     "1,600,10,2,3,30:40:5,18,80,60\n");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const Results got(outcome.files.at("d.results.csv"));
  // The row count stands for "none found yet", so the assertion after the loop fails if no design
  // holds. The strict comparison keeps the earlier of two equal weights.
  std::size_t lightest = got.rows.size();
  for (std::size_t i = 0; i < got.rows.size(); ++i) {
    const bool holds = got.at(i, "ending") == "converged" && number(got.at(i, "eta")) >= 1;
    if (holds && (lightest == got.rows.size() ||
                  number(got.at(i, "gres")) < number(got.at(lightest, "gres"))))
      lightest = i;
  }
  ASSERT_LT(lightest, got.rows.size());
  // The answers come first and the optional inputs after them, although the file has them the
  // other way round. The closing semicolon keeps gam=8 from matching a longer number.
  const std::string named = "prpos=1 gs=600 skr=10 po=2 parmat=3 deln=" + got.at(lightest, "deln") +
                            " delk=18 bn=80 bk=60 yn=" + got.at(lightest, "yn") +
                            " xk=" + got.at(lightest, "xk") +
                            " xkol=930 gam=" + got.at(lightest, "gam") + ";";
  EXPECT_NE(outcome.err.find("design " + got.at(lightest, "design") + ", line 2, " + named),
            std::string::npos)
      << outcome.err;
}

}  // namespace
}  // namespace vimtak::sweep::testing

namespace vimtak::sweep::testing {
namespace {

// A file that cannot be opened gives an empty string, so the failure shows up in the checks that
// use the text.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// README's example of a lower, wider leg: the closing summary it quotes, and line 2
// (the program's leg named) row for row the carbon-fibre rows of the thickness study.
TEST(OwnLegReadme, TheLowerWiderExampleEndsAsReadmeSays) {
  const std::string example = file_text(std::string(VIMTAK_EXAMPLES_DIR) + "/lower_wider.csv");
  const std::string study = file_text(std::string(VIMTAK_EXAMPLES_DIR) + "/thickness_width.csv");
  const SweepOutcome own = sweep(example);
  const SweepOutcome reference = sweep(study);
  ASSERT_EQ(own.status, 0) << own.err;
  const std::string readme = file_text(VIMTAK_README);
  // The summary is split at its first line break because the README indents each quoted line by
  // four spaces, which the program's output lacks.
  EXPECT_NE(readme.find("\n    " + own.err.substr(0, own.err.find('\n')) + "\n"), std::string::npos)
      << own.err;
  EXPECT_NE(readme.find("\n    " + own.err.substr(own.err.find('\n') + 1)), std::string::npos)
      << own.err;
  const Results got(own.files.at("d.results.csv"));
  const Results thickness(reference.files.at("d.results.csv"));
  // Counts the matching rows of the study and is also the row index into the example's results,
  // whose first rows must be in the same order.
  std::size_t compared = 0;
  for (std::size_t i = 0; i < thickness.rows.size(); ++i) {
    if (thickness.at(i, "parmat") != "4") continue;
    // Stops the test once the index runs on to rows with another yn.
    ASSERT_EQ(got.at(compared, "yn"), "400");
    EXPECT_EQ(got.results(compared), thickness.results(i)) << "row " << compared + 1;
    ++compared;
  }
  // Without the count, a study with no matching rows would pass with nothing compared.
  EXPECT_EQ(compared, 117u);
}

// README's table of the inputs is the program's own: name, meaning and unit in order.
TEST(OwnLegReadme, TheTableOfInputsIsTheProgramsOwn) {
  std::istringstream readme(file_text(VIMTAK_README));
  std::string line;
  // If the heading is absent, this reads to the end, no rows are collected and the size check
  // fails.
  while (std::getline(readme, line) && line != "## A leg and material of your own") {
  }
  std::vector<std::string> rows;
  // Text before the table is skipped while no row has been found; after that, the first line
  // without a leading bar ends the table. The table's heading and rule lack the backtick and are
  // not collected.
  while (std::getline(readme, line) && (rows.empty() || line.starts_with("|")))
    if (line.starts_with("| `")) rows.push_back(line);
  ASSERT_EQ(rows.size(), kOverrideInputs.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OverrideInput& input = kOverrideInputs[i];
    // Searching backwards from position 0 can match only at the start, so this is a prefix check;
    // cells after the unit are free.
    EXPECT_EQ(rows[i].rfind("| `" + std::string(input.name) + "` | " + std::string(input.meaning) +
                                " | " + std::string(input.unit) + " | ",
                            0),
              0u)
        << rows[i];
  }
}

}  // namespace
}  // namespace vimtak::sweep::testing
