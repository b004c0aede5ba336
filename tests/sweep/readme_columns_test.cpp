// README's table of the result columns is the program's own table: every column, its
// meaning and its unit, in the order of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "column_rows.h"
#include "sweep/result_table.h"

namespace vimtak::sweep {
namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows of the first table after the heading "### The result columns".
std::vector<ColumnRow> readme_table() {
  std::ifstream in(VIMTAK_README);
  std::string line;
  while (std::getline(in, line) && line != "### The result columns") {
  }
  std::vector<ColumnRow> rows;
  bool in_table = false;
  while (std::getline(in, line)) {
    if (!line.starts_with("|")) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    std::vector<std::string> cells;
    std::istringstream cut(line.substr(1));
    for (std::string cell; std::getline(cut, cell, '|');) cells.push_back(trimmed(cell));
    if (cells.size() != 3 || cells[0] == "column" || cells[0].starts_with("---")) continue;
    std::string name = cells[0];
    if (name.size() > 2 && name.front() == '`' && name.back() == '`')
      name = name.substr(1, name.size() - 2);
    rows.push_back({name, cells[1], cells[2] == "—" ? "" : cells[2]});
  }
  return rows;
}

TEST(ReadmeColumns, AreTheResultColumnsWithTheirMeaningAndUnitInFileOrder) {
  std::vector<ColumnRow> program;
  add_rows(program, kResultColumns);
  EXPECT_EQ(readme_table(), program);
}

}  // namespace
}  // namespace vimtak::sweep
