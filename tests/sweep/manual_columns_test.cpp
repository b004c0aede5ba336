// The manual page's list of the result columns, as the build writes it into the page:
// every column of every group, in file order, with its unit and meaning as the column
// tables have them; and the roff text of the tables' characters.
#include "sweep/manual_columns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "column_rows.h"
#include "sweep/drop_columns.h"
#include "sweep/exact_columns.h"
#include "sweep/result_table.h"

namespace vimtak::sweep {
namespace {

struct RoffCase {
  const char* text;
  const char* roff;
  friend void PrintTo(const RoffCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class RoffText : public ::testing::TestWithParam<RoffCase> {};

TEST_P(RoffText, NamesTheGlyphsAndEscapesWhatRoffReadsOtherwise) {
  const tool::Result<std::string> roff = roff_text(GetParam().text);
  ASSERT_TRUE(roff) << roff.outcome().message();
  EXPECT_EQ(*roff, GetParam().roff);
}

INSTANTIATE_TEST_SUITE_P(Texts, RoffText,
                         ::testing::Values(RoffCase{"kg", "kg"}, RoffCase{"m²", "m\\(S2"},
                                           RoffCase{"g/cm³", "g/cm\\(S3"},
                                           RoffCase{"N·m", "N\\(pcm"},
                                           RoffCase{"kg/mm²", "kg/mm\\(S2"},
                                           RoffCase{"not-met", "not\\-met"},
                                           RoffCase{"(exact - method)", "(exact \\- method)"},
                                           RoffCase{"a\\b", "a\\eb"}, RoffCase{".5 mm", "\\&.5 mm"},
                                           RoffCase{"'quoted'", "\\&'quoted'"}, RoffCase{"", ""}));

TEST(RoffText, RefusesACharacterWithoutAGlyph) {
  const tool::Result<std::string> roff = roff_text("1 µm");
  ASSERT_FALSE(roff);
  EXPECT_EQ(roff.outcome().message(), "no roff glyph for the character at \"µm\"");
}

// The page's roff as plain text, by roff's own meaning of each escape the page uses;
// any other escape fails the test.
std::string plain(const std::string& roff) {
  static const std::pair<std::string, std::string> kEscapes[] = {
      {"\\-", "-"}, {"\\(S2", "²"}, {"\\(S3", "³"}, {"\\(pc", "·"}, {"\\e", "\\"}, {"\\&", ""}};
  std::string text;
  for (std::size_t i = 0; i < roff.size();) {
    if (roff[i] != '\\') {
      text += roff[i++];
      continue;
    }
    bool known = false;
    for (const auto& [escape, meaning] : kEscapes) {
      if (roff.compare(i, escape.size(), escape) == 0) {
        text += meaning;
        i += escape.size();
        known = true;
        break;
      }
    }
    if (!known) {
      ADD_FAILURE() << "an escape the list does not use: " << roff.substr(i);
      return text;
    }
  }
  return text;
}

// The paragraphs of the page's section RESULT COLUMNS: ".TP", the name in bold (".B
// NAME", or ".BR NAME \" (UNIT)\""), the meaning.
std::vector<ColumnRow> manual_list() {
  std::ifstream in(VIMTAK_SWEEP_MANUAL);
  EXPECT_TRUE(in) << VIMTAK_SWEEP_MANUAL;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<ColumnRow> listed;
  bool in_section = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(".SH")) in_section = lines[i] == ".SH RESULT COLUMNS";
    if (!in_section || lines[i] != ".TP") continue;
    if (i + 2 >= lines.size()) {
      ADD_FAILURE() << "a paragraph cut off at the end";
      break;
    }
    const std::string& tag = lines[i + 1];
    ColumnRow entry;
    if (tag.starts_with(".B ")) {
      entry.name = plain(tag.substr(3));
    } else if (tag.starts_with(".BR ") && tag.ends_with(")\"")) {
      const std::size_t unit = tag.find(" \" (");
      EXPECT_NE(unit, std::string::npos) << tag;
      entry.name = plain(tag.substr(4, unit - 4));
      entry.unit = plain(tag.substr(unit + 4, tag.size() - unit - 6));
    } else {
      ADD_FAILURE() << "not a column's name: " << tag;
    }
    entry.meaning = plain(lines[i + 2]);
    listed.push_back(entry);
  }
  return listed;
}

TEST(ManualColumns, ThePageListsEveryColumnWithItsUnitAndMeaningInFileOrder) {
  std::vector<ColumnRow> tables;
  const auto add = [&tables](std::span<const ResultColumn> columns) { add_rows(tables, columns); };
  add(kResultColumns);
  std::vector<int> every_input;
  for (std::size_t i = 0; i < kOverrideInputs.size(); ++i)
    every_input.push_back(static_cast<int>(i));
  for (const std::span<const ResultColumn> group : optional_input_columns(every_input)) add(group);
  add(kExactColumns);
  add(kDropColumns);
  EXPECT_EQ(manual_list(), tables);
}

}  // namespace
}  // namespace vimtak::sweep
