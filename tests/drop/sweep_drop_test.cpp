// vimtak-sweep --drop: its columns are vimtak-drop's own figures of each design, and
// README's table of the example study is what the sweep gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/shortest_text.h"
#include "support/bytes_compare.h"
#include "support/program_run.h"
#include "sweep/drop_columns.h"

namespace vimtak::drop {
namespace {

namespace fs = std::filesystem;

// The comma is the plain separator, and quotes have no special meaning. std::getline gives nothing
// for an empty cell after a final comma, so that cell is added by hand: "3,converged," becomes
// "3", "converged" and "". An empty line gives no cells at all.
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream cut(line);
  for (std::string cell; std::getline(cut, cell, ',');) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

// The result rows of `vimtak-sweep --drop` on a design file, each as column -> cell.
std::vector<std::map<std::string, std::string>> sweep_rows(const std::string& designs) {
  vimtak::testing::RunOptions options;
  options.program = VIMTAK_SWEEP_BINARY;
  options.arguments = {"--drop", "-j", "4", "-o", "-", "designs.csv"};
  // The stream is a temporary, closed at the end of the statement, so the designs are flushed to
  // disk when this function returns. The file name must match the last argument above.
  options.prepare = [&](const std::string& folder) {
    std::ofstream(fs::path(folder) / "designs.csv") << designs;
  };
  options.timeout_seconds = 100;
  const vimtak::testing::ProgramRun run = vimtak::testing::run_vimtak("", options);
  // ASSERT_EQ needs a function returning void, so a failed run is only recorded here and the rows
  // read so far still go back. Callers check the number of rows themselves where they rely on it.
  EXPECT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(run.console);
  std::string line;
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(lines, line)) {
    // Blank lines and lines starting with # are passed over wherever they stand; the first line
    // left is the header that names the cells of all later rows.
    if (line.empty() || line[0] == '#') continue;
    if (header.empty()) {
      header = cells_of(line);
      continue;
    }
    const std::vector<std::string> cells = cells_of(line);
    std::map<std::string, std::string> row;
    // Stops at the shorter of header and row. A column without a cell gets no entry, so at() on it
    // throws instead of passing for an empty cell.
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

// A member of vimtak-drop's document, as written.
std::string member_text(const std::string& json, const std::string& key) {
  // The quotes around the key keep "n" from matching a longer name that ends in n. The value runs
  // to the next comma or closing brace, so this suits plain numbers, not lists or texts with
  // commas. It stays text, so the tests compare the digits as written; without a match the result
  // is empty.
  const std::regex member("\"" + key + "\":([^,}]+)");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(json, m, member)) << key;
  return m[1];
}

std::string drop_json(const std::map<std::string, std::string>& row, const char* drop_case) {
  vimtak::testing::RunOptions options;
  options.program = VIMTAK_DROP_BINARY;
  // The design goes over as the very cells the sweep wrote, without a trip through double, so both
  // programs start from the same text.
  for (const char* name : {"prpos", "gs", "skr", "po", "parmat", "deln", "delk", "bn", "bk"})
    options.arguments.push_back(std::string(name) + "=" + row.at(name));
  options.arguments.insert(options.arguments.end(), {"--json", "--case", drop_case});
  const vimtak::testing::ProgramRun run = vimtak::testing::run_vimtak("", options);
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.console;
}

TEST(SweepDrop, TheColumnsAreTheDropsOwnFiguresOfEachDesign) {
  // Converged, folding over (the drop still has an answer on the exact curve), a spring
  // without a section (no drop), and a stiff one whose tyre bottoms.
  const std::vector<std::map<std::string, std::string>> rows = sweep_rows(
      "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n"
      "1,600,10,2,3,20,12,60,40\n"
      "1,600,10,2,3,16,12,40,40\n"
      "1,600,10,2,3,-22,12,60,40\n"
      "1,600,10,2,3,40,12,120,40\n");
  // The rows are indexed up to 3 below, in the order of the design lines above, so any other count
  // has to stop the test.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].at("ending"), "fold-over");
  // Row 2, the spring without a section, is left out here. Two runs are needed for each design:
  // the limit case gives the first three columns, the reserve case the stress.
  for (const std::size_t k : {0u, 1u, 3u}) {
    SCOPED_TRACE(k);
    const std::string limit = drop_json(rows[k], "limit");
    EXPECT_EQ(rows[k].at("drop_peak_load"), member_text(limit, "peak_load"));
    EXPECT_EQ(rows[k].at("drop_n"), member_text(limit, "n"));
    EXPECT_EQ(rows[k].at("drop_rebound_velocity"), member_text(limit, "rebound_velocity"));
    const std::string reserve = drop_json(rows[k], "reserve");
    EXPECT_EQ(rows[k].at("drop_reserve_stress"), member_text(reserve, "largest_stress"));
  }
  // The cells must be there and be empty, since at() throws for a missing one. If such a column
  // ends the line, this depends on the extra cell that cells_of adds.
  for (const char* column :
       {"drop_peak_load", "drop_n", "drop_rebound_velocity", "drop_reserve_stress"})
    EXPECT_EQ(rows[2].at(column), "") << column;
}

std::string readme() {
  return vimtak::testing::read_file(VIMTAK_README);
}

TEST(SweepDrop, ReadmesStudyTableIsTheSweeps) {
  // The example study's designs 60 mm wide at the root, both materials.
  std::string designs = "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n";
  // 16:40:2 stands for 16, 18, ... 40, which is 13 values of deln; two materials make the 26 rows
  // expected at the end.
  designs += "1,600,10,2,3,16:40:2,12,60,40\n1,600,10,2,4,16:40:2,12,60,40\n";
  const std::string text = readme();
  int rows_found = 0;
  for (const auto& row : sweep_rows(designs)) {
    std::string line = "| " + row.at("parmat") + " | " + row.at("deln") + " | ";
    // A converged design shows pymax, the drop's peak and their difference. Any other shows its
    // ending in place of pymax and leaves the difference blank, but still needs the drop's
    // figures, as std::stod throws on an empty cell.
    if (row.at("ending") == "converged") {
      const double method = std::stod(row.at("pymax"));
      const double peak = std::stod(row.at("drop_peak_load"));
      char difference[32];
      // The plus flag writes the sign of a gain too: a ratio of 1.019 gives "+1.9 %". A loss gets
      // the ASCII hyphen here, unlike in percent() below.
      std::snprintf(difference, sizeof difference, "%+.1f %%", (method / peak - 1) * 100);
      line += fixed_text(method, 1) + " | " + fixed_text(peak, 1) + " | " + difference + " | " +
              fixed_text(std::stod(row.at("drop_n")), 3) + " | " +
              fixed_text(std::stod(row.at("drop_reserve_stress")), 1) + " |\n";
    } else {
      line += row.at("ending") + " | " + fixed_text(std::stod(row.at("drop_peak_load")), 1) +
              " | | " + fixed_text(std::stod(row.at("drop_n")), 3) + " | " +
              fixed_text(std::stod(row.at("drop_reserve_stress")), 1) + " |\n";
    }
    EXPECT_NE(text.find(line), std::string::npos) << line;
    ++rows_found;
  }
  // Without this count the loop would pass when the sweep gave no rows at all.
  EXPECT_EQ(rows_found, 26);
}

// A difference in per cent as README writes it in a sentence: "+1.9 %", "−5.3 %".
std::string percent(double value) {
  // The sign is written apart from the digits, so the number is formatted without its own: -5.34
  // gives "5.3" behind U+2212. Zero counts as positive.
  const std::string digits = fixed_text(std::abs(value), 1);
  return (value < 0 ? "\u2212" : "+") + digits + " %";
}

TEST(SweepDrop, ReadmesSummaryOfTheExampleStudyIsTheSweeps) {
  const std::string designs = vimtak::testing::read_file(VIMTAK_EXAMPLE_STUDY);
  std::map<std::string, std::vector<double>> differences;  // by material
  for (const auto& row : sweep_rows(designs)) {
    if (row.at("ending") != "converged") continue;
    differences[row.at("parmat")].push_back(
        (std::stod(row.at("pymax")) / std::stod(row.at("drop_peak_load")) - 1) * 100);
  }
  // Sorts a copy, leaving the map's order alone. The median of 5 values is d[2], that of 4 the
  // mean of d[1] and d[2]. Each material asked for needs at least one converged design, since
  // front() and back() have no meaning on an empty list.
  auto summary = [&](const std::string& parmat) {
    std::vector<double> d = differences[parmat];
    std::sort(d.begin(), d.end());
    const std::size_t n = d.size();
    const double median = n % 2 ? d[n / 2] : (d[n / 2 - 1] + d[n / 2]) / 2;
    return std::to_string(n) + " converged designs, from " + percent(d.front()) + " to " +
           percent(d.back()) + " of the drop's peak (median " + percent(median) + ")";
  };
  const std::string sentence = "steel: " + summary("3") + "; carbon-fibre: " + summary("4") + ".";
  EXPECT_NE(readme().find(sentence), std::string::npos) << sentence;
}

TEST(SweepDrop, ReadmeListsTheColumns) {
  std::string table = "| column | meaning | unit |\n|---|---|---|\n";
  // The rows follow the order of kDropColumns and are searched for as one block, so adding, moving
  // or rewording a column calls for the same change in README.
  for (const sweep::ResultColumn& c : sweep::kDropColumns)
    table += "| `" + std::string(c.name) + "` | " + std::string(c.meaning) + " | " +
             (c.unit.empty() ? "—" : std::string(c.unit)) + " |\n";
  EXPECT_NE(readme().find(table), std::string::npos) << table;
}

}  // namespace
}  // namespace vimtak::drop
