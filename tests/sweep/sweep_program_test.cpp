// The real vimtak-sweep against the real vimtak: the same designs give the same
// results once rounded as the report rounds them; failures stay with their own
// design; rows keep the input order; bad input is refused with no result file; an
// interrupt keeps the finished rows; the progress line appears only on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/search.h"
#include "core/report_file.h"
#include "core/version.h"
#include "input/readdata.h"
#include "output/number_field.h"
#include "spring/geometry.h"
#include "support/bytes_compare.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "sweep/result_file.h"
#include "sweep_binary.h"

namespace vimtak::sweep::testing {
namespace {

using vimtak::testing::answer_lines;
using vimtak::testing::crlf_lines;
using vimtak::testing::run_vimtak;

// A file that is not there reads as an empty string. The interrupt test relies on this when it
// looks at files in the middle of a run: a file not yet made shows up as a failed comparison, not
// as an exception.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The column order is also the order in which vimtak asks for its answers, so a design's answers
// joined with commas make a row of the design file.
const std::string kHeader = "prpos,gs,skr,po,parmat,deln,delk,bn,bk";

// The size and CRC-64 of a table, as its companion gives them.
TableSum sum_of(const std::string& table) {
  TableSum sum;
  sum.add(table);
  return sum;
}

std::string design_file(const std::vector<std::string>& rows) {
  std::string text = kHeader + "\n";
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The result file of a run as rows of cells, looked up by column name.
class ResultTable {
 public:
  // An empty text gives an empty table, and a wrong first cell is recorded as a failure while
  // reading goes on. The names of the header fix where each column is, so tests do not depend on
  // column positions. The file must be separated by commas.
  explicit ResultTable(const std::string& text) {
    const std::vector<std::string> lines = lines_of(text);
    if (lines.empty()) return;
    EXPECT_EQ(lines[0].rfind("design,", 0), 0u) << "the header first: " << lines[0];
    const std::vector<std::string> names = cells_of(lines[0]);
    for (std::size_t i = 0; i < names.size(); ++i) column_[names[i]] = i;
    for (std::size_t i = 1; i < lines.size(); ++i) rows_.push_back(cells_of(lines[i]));
  }
  std::size_t size() const { return rows_.size(); }
  // Both lookups use at(), so an unknown column, a row beyond the end or a row with too few cells
  // throws, which fails the test instead of reading outside the vectors.
  const std::string& at(std::size_t row, const std::string& name) const {
    return rows_.at(row).at(column_.at(name));
  }
  // The nine inputs of a row, as in the design file.
  std::string inputs(std::size_t row) const {
    std::string text;
    // Cell 0 is the design's number in the grid; the inputs follow it as cells 1 to 9 and are
    // joined again exactly as the file has them.
    for (std::size_t i = 1; i <= 9; ++i) text += (i == 1 ? "" : ",") + rows_.at(row).at(i);
    return text;
  }
  const std::vector<std::string>& row(std::size_t i) const { return rows_.at(i); }

 private:
  std::map<std::string, std::size_t> column_;
  std::vector<std::vector<std::string>> rows_;
};

// The whole text must be a number: an empty cell or trailing characters record a failure, though
// the caller still gets a value and goes on. from_chars does not look at the locale, so the
// decimal sign is the point.
double number(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "not a number: " << text;
  return value;
}

// The real field of the report for `value`, without its padding.
std::string report_field(double value, int width, int decimals) {
  // Uses the program's own field formatting, so rounding and the treatment of numbers too wide for
  // the field are those of the report. The padding is removed because words_of splits the report
  // at blanks; min covers a field of blanks alone, where find_first_not_of gives npos.
  LineBuffer line;
  append_real_field(line, value, width, decimals);
  std::string_view text = line.view();
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return std::string(text);
}

// A number may stand directly behind its label, as in "Pymax=12345". Putting a blank in place of
// the label leaves the number as a word of its own, so that the positions in kReportPlaces count
// numbers and not labels.
std::vector<std::string> words_of(std::string line) {
  for (const char* label : {"Pymax=", "Vy="}) {
    const std::size_t at = line.find(label);
    if (at != std::string::npos) line.replace(at, std::string_view(label).size(), " ");
  }
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Where the report prints each result: body line, position among the line's numbers,
// field width and decimals.
struct ReportPlace {
  const char* column;
  int body_line;
  std::size_t position;
  int width, decimals;
};

constexpr ReportPlace kReportPlaces[] = {
    {"wpos", 24, 0, 5, 0},  {"wst", 24, 1, 5, 0},     {"aress", 24, 2, 5, 0},
    {"apnev", 24, 3, 6, 0}, {"pymax", 28, 0, 5, 0},   {"vy", 28, 1, 4, 2},
    {"delyr", 28, 2, 5, 0}, {"delxr", 28, 3, 5, 0},   {"dely", 28, 4, 5, 0},
    {"delx", 28, 5, 4, 0},  {"ny", 32, 0, 4, 2},      {"gres", 32, 1, 5, 2},
    {"dpp", 32, 2, 5, 0},   {"smaxmax", 32, 3, 5, 1}, {"eta", 32, 4, 5, 2}};

// A full report has 52 body lines and 3 credit lines, 55 in all, or 56 with the warning line. A
// fold-over report has one line and the credits, 4 in all. The checks below tell the cases apart
// by these lengths.
constexpr int kBodyLines = 52;
constexpr int kCreditLines = 3;

// Body line k of a report (k from 18 on, which the body's warning line never shifts),
// counted from the end of the body.
const std::string& body_line(const std::vector<std::string>& report, int k) {
  // Counting from the end makes the warning line harmless. With 55 lines, k = 24 gives index 55 -
  // 3 - 28 - 1 = 23, the 24th line; with 56 lines it gives 24, one further down, just as the text
  // has moved.
  return report.at(report.size() - kCreditLines - static_cast<std::size_t>(kBodyLines - k) - 1);
}

struct Design {
  const char* name;
  std::vector<std::string> answers;  // the nine answers as typed, in shortest form
};

std::string row_of(const Design& d) {
  std::string row;
  for (const std::string& answer : d.answers) row += (row.empty() ? "" : ",") + answer;
  return row;
}

// The index of a design here is its row in the result file and the parameter of its test. The
// names become test names once other characters are replaced by underscores, so they must still
// differ after that. TheDesignsTakeEveryEnding requires that the list keeps an example of each of
// the four endings.
const std::vector<Design> kDesigns = {
    {"typical", {"1", "600", "10", "2", "3", "20", "12", "60", "40"}},
    {"maximum work", {"0", "600", "10", "2", "3", "20", "12", "60", "40"}},
    {"landing case 2 counts as maximum work", {"2", "800", "12", "3", "2", "25", "15", "70", "50"}},
    {"titanium", {"1", "550", "20", "2.5", "1", "29", "24", "90", "70"}},
    {"first trial accepted", {"1", "300", "8", "4", "3", "40", "40", "120", "120"}},
    {"carbon-fibre with a margin above 1", {"1", "600", "10", "2", "4", "35", "20", "60", "40"}},
    {"glass-fibre, decimals", {"1", "612.5", "9.75", "1.8", "5", "31.5", "17.25", "85", "62.5"}},
    {"not converged", {"1", "600", "10", "0.5", "3", "20", "12", "60", "40"}},
    {"fold-over", {"0", "1450", "11", "1.8", "3", "9", "8", "30", "30"}},
    {"material 7", {"1", "600", "10", "2", "7", "20", "12", "60", "40"}},
    {"tyre pressure 0", {"1", "600", "10", "0", "3", "20", "12", "60", "40"}},
    {"wing area 0", {"1", "600", "0", "2", "3", "20", "12", "60", "40"}},
    {"weight and wing area 0", {"1", "0", "0", "2", "3", "20", "12", "60", "40"}},
    {"zero thickness", {"1", "600", "10", "2", "3", "0", "0", "60", "40"}},
};

// The designs share a single sweep, run once before the first test of the suite, and each test
// then looks at its own row. The tests only read the shared outcome, so their order does not
// matter.
class AgainstVimtak : public ::testing::TestWithParam<std::size_t> {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> rows;
    for (const Design& d : kDesigns) rows.push_back(row_of(d));
    // The braces fill the invocation by position: files, directories, arguments. Three workers are
    // used for fourteen designs, so the comparison also covers rows that come from different
    // workers. Whether the run succeeded is asserted in the tests, where a failure can show the
    // error text.
    outcome_ = new SweepOutcome(
        run_sweep_binary({{{"designs.csv", design_file(rows)}}, {}, {"-j", "3", "designs.csv"}}));
  }
  static void TearDownTestSuite() { delete outcome_; }
  static SweepOutcome* outcome_;
};

SweepOutcome* AgainstVimtak::outcome_ = nullptr;

// Works out the expected ending from what vimtak itself did. A non-zero exit status means "error"
// with that status as the code. Otherwise the code is 0 and the ending follows from the length of
// the report and from whether the console shows the summary.
void expect_ending_as_vimtak(const ResultTable& table, std::size_t i,
                             const vimtak::testing::ProgramRun& run,
                             const std::vector<std::string>& report) {
  const std::string& ending = table.at(i, "ending");
  if (run.status != 0) {
    EXPECT_EQ(ending, "error");
    EXPECT_EQ(table.at(i, "code"), std::to_string(run.status));
    return;
  }
  EXPECT_EQ(table.at(i, "code"), "0");
  // One line and the credits, with no body, is what vimtak writes for a fold-over. This is asked
  // first, so the console summary decides only between converged and not-converged.
  const bool folded = report.size() == 1 + kCreditLines;
  const bool summary_printed = run.console.find("\r\n Pymax=") != std::string::npos;
  EXPECT_EQ(ending, folded ? "fold-over" : summary_printed ? "converged" : "not-converged");
}

// The report has rounded numbers and the result file has more digits, so each value of the table
// is put through the report's formatting and compared as text. This is not a tolerance: two values
// that round differently fail, however close they are.
void expect_results_as_report(const ResultTable& table, std::size_t i,
                              const std::vector<std::string>& report) {
  const bool warned =
      report.size() == kBodyLines + 1 + kCreditLines;  // the warning line: KS >= 150
  EXPECT_EQ(number(table.at(i, "ks")) >= 150, warned);
  for (const ReportPlace& place : kReportPlaces) {
    const std::vector<std::string> words = words_of(body_line(report, place.body_line));
    // An assertion that fails here leaves this helper only, not the calling test. It is needed
    // before the index below, which does not check its range.
    ASSERT_GT(words.size(), place.position) << body_line(report, place.body_line);
    EXPECT_EQ(report_field(number(table.at(i, place.column)), place.width, place.decimals),
              words[place.position])
        << place.column << " = " << table.at(i, place.column);
  }
}

// Types the same nine answers into the real vimtak and compares its report with the row from the
// shared sweep. The size of the table is asserted first, because a lost row would shift the later
// ones and match designs with the wrong results.
TEST_P(AgainstVimtak, RowIsWhatVimtakReportsForTheSameAnswers) {
  const Design& design = kDesigns[GetParam()];
  SCOPED_TRACE(design.name);
  ASSERT_EQ(outcome_->status, 0) << outcome_->err;
  const ResultTable table(outcome_->files.at("designs.results.csv"));
  ASSERT_EQ(table.size(), kDesigns.size());
  const std::size_t i = GetParam();
  EXPECT_EQ(table.inputs(i), row_of(design)) << "inputs written back as given";

  const vimtak::testing::ProgramRun run = run_vimtak(answer_lines(design.answers));
  // A report is required of the failing designs as well, because it is split into lines before the
  // ending is known.
  ASSERT_TRUE(run.report.has_value());
  const std::vector<std::string> report = crlf_lines(*run.report);
  expect_ending_as_vimtak(table, i, run, report);
  const std::string& ending = table.at(i, "ending");
  // The body of the report exists for these two endings. A fold-over or an error has no results to
  // compare, so those rows are done once ending and code agree.
  if (ending == "converged" || ending == "not-converged")
    expect_results_as_report(table, i, report);
}

// Test names may not hold blanks or punctuation, so "maximum work" becomes "maximum_work". The
// names must stay unique within the suite.
std::string test_name(const ::testing::TestParamInfo<std::size_t>& info) {
  std::string name = kDesigns[info.param].name;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
  return name;
}

// The end of the range is exclusive, so the indices run from 0 to the last design, and a design
// added to the list gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(Designs, AgainstVimtak, ::testing::Range<std::size_t>(0, kDesigns.size()),
                         test_name);

// ---- The dialog's numbers, bit for bit ------------------------------------------------

// A run of the program's own stages in this process, from the answers as the dialog
// reads them to the report, as `vimtak` runs them: the stored record and the report.
struct InProcessRun {
  CALCSTATE record{};
  std::string report;
};

// Gives access to the full numbers in the record, which the printed report rounds. The stages work
// on one record in turn: the answers are read into it, then come the geometry, the search for the
// load, the ending and the final section that writes the report. Their order must follow that of
// the program, which the calling test verifies by comparing the two reports.
InProcessRun run_stages(const std::string& input, const std::filesystem::path& report_path) {
  int answers_pipe[2];
  EXPECT_EQ(::pipe(answers_pipe), 0);
  // The answers are written before anything reads them, so they must fit into the pipe's buffer or
  // this write would block for good. Nine short answers are far below that. Closing the write end
  // afterwards lets a reader that asks for more see the end of the input.
  EXPECT_EQ(::write(answers_pipe[1], input.data(), input.size()),
            static_cast<ssize_t>(input.size()));
  ::close(answers_pipe[1]);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  InProcessRun run;
  {
    // The inner block ends the lives of the reader, the console and the report file before their
    // descriptors are closed and before the report is read back below.
    AnswerReader answers(answers_pipe[0]);
    Console console(nowhere);
    ReportFile OUT;
    EXPECT_EQ(OUT.create(report_path.c_str()), 0);
    READDATA(run.record, answers, console);
    GEOMETRY(run.record);
    const Ending ending = search_design_load(run.record);
    finish_ending(run.record, ending, [](const CALCSTATE&) {});
    final_section(run.record, OUT, console, answers);
  }
  ::close(answers_pipe[0]);
  ::close(nowhere);
  run.report = file_text(report_path.string());
  return run;
}

// The bits of a number the result file shows in its shortest round-trip form.
std::uint64_t bits_of(const std::string& text) {
  // The comparison of bits has no tolerance and tells 0 from -0. It works because the shortest
  // round-trip form of a double reads back as the same double.
  const Real value = number(text);
  return value.bits();
}

// Answers with 6 to 9 decimals, each of which the nearest-double reading stores one
// unit of the last place away from the dialog's reading, and a range whose values
// are such answers; 1e-400, which the dialog reads as 0.
const std::vector<std::string> kDecimalRows = {
    "1,665.272672,10.105823,2.094638,3,23.539771,8.425427,43.519482,31.680396",
    "1,575.1632745,12.1712669,3.9974383,3,20.2985989,11.3954955,54.7455368,49.9039161",
    "0,729.66271974,12.09500902,3.49146223,3,21.60756926,11.66846622,62.32172117,54.22593204",
    "1,709.267877919,13.536512031,3.585720193,1,24.542413539,15.862147416,87.816532488,"
    "31.059756535",
    "1,600,10,2,3,20.005884,12,60,40",
    "1,600,10,2,3,20.005883:20.005885:0.000001,12,60,40",
    "1,600,10,2,3,23.539770:23.539772:0.000001,12,43.519481:43.519483:0.000002,40",
    "1,600,10,1e-400,3,20,12,60,40",
    "1,1e-400,10,2,3,20,12,60,40",
};

// These names must agree with those listed in result_of, which fails the test for a name it does
// not know. The column ks is not among them, as it is an integer and is compared as text.
constexpr const char* kResultColumns[] = {"pymax", "vy",  "wpos", "wst",     "aress",
                                          "apnev", "ny",  "dely", "delx",    "delyr",
                                          "delxr", "dpp", "gres", "smaxmax", "eta"};

Real result_of(const CALCSTATE& s, std::string_view column) {
  const std::pair<std::string_view, Real> results[] = {
      {"pymax", s.PYMAX}, {"vy", s.VY},           {"wpos", s.WPOS},   {"wst", s.WST},
      {"aress", s.ARESS}, {"apnev", s.APNEV},     {"ny", s.NY},       {"dely", s.DELY},
      {"delx", s.DELX},   {"delyr", s.DELYR},     {"delxr", s.DELXR}, {"dpp", s.DPP},
      {"gres", s.GRES},   {"smaxmax", s.SMAXMAX}, {"eta", s.ETA}};
  for (const auto& [name, value] : results)
    if (name == column) return value;
  // A misspelt column is reported here; the 0 is returned so that the test can go on to the other
  // columns.
  ADD_FAILURE() << "no result " << column;
  return 0;
}

TEST(DialogNumbers, RowsWithManyDecimalsAreWhatVimtakStoresBitForBit) {
  const SweepOutcome outcome =
      run_sweep_binary({{{"d.csv", design_file(kDecimalRows)}}, {}, {"-j", "2", "d.csv"}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const ResultTable table(outcome.files.at("d.results.csv"));
  // Seven rows are single designs, one range has 3 values, and the last range row has 3
  // thicknesses times 2 widths: 7 + 3 + 6 = 16.
  ASSERT_EQ(table.size(), 16u) << "9 rows, two of them ranges of 3 and of 3 x 2 designs";
  vimtak::testing::TempDir dir;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string inputs = table.inputs(i);
    SCOPED_TRACE(inputs);
    // The answers are taken from the result file and not from the design file, because a range
    // stands there as start:stop:step. This also shows that the input text written for a value of
    // a range leads vimtak to the same design.
    std::vector<std::string> answers = cells_of(inputs);
    const vimtak::testing::ProgramRun vimtak_run = run_vimtak(answer_lines(answers));
    // A failing design is compared by ending and code alone. The in-process run is left out for
    // it, as there are no results to look at.
    if (vimtak_run.status != 0) {
      EXPECT_EQ(table.at(i, "ending"), "error");
      EXPECT_EQ(table.at(i, "code"), std::to_string(vimtak_run.status));
      continue;
    }
    const InProcessRun stages = run_stages(answer_lines(answers), dir.path() / "stages.out");
    ASSERT_TRUE(vimtak_run.report.has_value());
    // Without this check, the bits compared below would only show that the sweep agrees with
    // run_stages. Equal report bytes tie the in-process stages to the real program for the same
    // answers.
    ASSERT_TRUE(vimtak::testing::SameBytes(*vimtak_run.report, stages.report))
        << "the stages run as vimtak";
    EXPECT_EQ(table.at(i, "ks"), std::to_string(stages.record.KS));
    // A fold-over still has its ks compared above, but no further results.
    if (table.at(i, "ending") == "fold-over") continue;
    for (const char* column : kResultColumns) {
      EXPECT_EQ(bits_of(table.at(i, column)), result_of(stages.record, column).bits())
          << column << " = " << table.at(i, column);
    }
  }
}

// Guards the comparison above: if a change of the designs or of the calculation left one of the
// endings without an example, the tests for the single designs would still pass while covering
// less.
TEST(AgainstVimtakCoverage, TheDesignsTakeEveryEnding) {
  std::vector<std::string> rows;
  for (const Design& d : kDesigns) rows.push_back(row_of(d));
  const SweepOutcome outcome =
      run_sweep_binary({{{"d.csv", design_file(rows)}}, {}, {"-j", "2", "d.csv"}});
  const ResultTable table(outcome.files.at("d.results.csv"));
  std::map<std::string, int> endings;
  for (std::size_t i = 0; i < table.size(); ++i) ++endings[table.at(i, "ending")];
  for (const char* ending : {"converged", "not-converged", "fold-over", "error"})
    EXPECT_GT(endings[ending], 0) << ending;
}

// ---- Isolation and order ----------------------------------------------------------

const std::string kTypical = "1,600,10,2,3,20,12,60,40";

// The failing designs stand between good ones, and with two workers they run beside them. The rows
// of the good designs must be those of a run in which nothing fails, except for the number in
// front.
TEST(Isolation, AFailingDesignGetsItsCodeWhileItsNeighboursFinish) {
  const std::string material_7 = "1,600,10,2,7,20,12,60,40";
  const std::string no_tyre_pressure = "1,600,10,0,3,20,12,60,40";
  const SweepOutcome alone =
      run_sweep_binary({{{"d.csv", design_file({kTypical})}}, {}, {"-j", "1", "d.csv"}});
  const SweepOutcome mixed = run_sweep_binary(
      {{{"d.csv", design_file({kTypical, material_7, kTypical, no_tyre_pressure, kTypical})}},
       {},
       {"-j", "2", "d.csv"}});
  ASSERT_EQ(mixed.status, 0) << mixed.err;
  const std::string typical_row = rows_of(alone.files.at("d.results.csv")).at(0);
  const std::vector<std::string> rows = rows_of(mixed.files.at("d.results.csv"));
  ASSERT_EQ(rows.size(), 5u);
  // The row of the single run begins with its design number 1. substr(1) drops that one character,
  // and the expected number is put in its place, so every remaining byte of the row is compared.
  for (std::size_t design : {1u, 3u, 5u})
    EXPECT_EQ(rows[design - 1], std::to_string(design) + typical_row.substr(1))
        << "design " << design;
  // A failed design keeps its inputs and has its code, here 200. Its result cells are empty but
  // their commas stay, so the row has as many cells as the others.
  EXPECT_EQ(rows[1], "2," + material_7 + ",error,200,,,,,,,,,,,,,,,,");
  EXPECT_EQ(rows[3], "4," + no_tyre_pressure + ",error,200,,,,,,,,,,,,,,,,");
}

TEST(Order, RowsKeepTheInputOrderWithSeveralWorkers) {
  // Thin springs fold over in the first trial, thick ones take a hundred trials: with
  // four workers the designs finish far out of order.
  const std::string designs =
      design_file({"1,600,10,2,3,9:21:3,12,30:60:10,40", kTypical, "0,600,10,2,1:4:1,20,12,60,40"});
  // The run with one worker is the reference. The files are compared as a whole, so a difference
  // in order, in a digit or in the header would show.
  const SweepOutcome one = run_sweep_binary({{{"d.csv", designs}}, {}, {"-j", "1", "d.csv"}});
  const SweepOutcome four = run_sweep_binary({{{"d.csv", designs}}, {}, {"-j", "4", "d.csv"}});
  ASSERT_EQ(four.status, 0) << four.err;
  EXPECT_EQ(four.files.at("d.results.csv"), one.files.at("d.results.csv"));

  // Comparing two runs would not reveal an order that is wrong in both, so the expected order is
  // built here as well. Within a row of the design file the later range changes fastest: thickness
  // 9 goes with widths 30, 40, 50 and 60 before thickness 12 begins. That gives 20 + 1 + 4 = 25
  // rows.
  std::vector<std::string> expected;
  for (int deln = 9; deln <= 21; deln += 3)
    for (int bn = 30; bn <= 60; bn += 10)
      expected.push_back("1,600,10,2,3," + std::to_string(deln) + ",12," + std::to_string(bn) +
                         ",40");
  expected.push_back(kTypical);
  for (int parmat = 1; parmat <= 4; ++parmat)
    expected.push_back("0,600,10,2," + std::to_string(parmat) + ",20,12,60,40");
  const ResultTable table(four.files.at("d.results.csv"));
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(table.inputs(i), expected[i]) << "row " << i;
}

// ---- Inputs as written, separators, quotes ---------------------------------------------

// The cells from `first` on of each data row (the header skipped).
std::vector<std::string> results_of(const std::string& file, std::size_t first, char separator) {
  // Each turn of the inner loop moves behind the next separator. With first = 10, the design
  // number and the nine inputs are skipped and the rest begins at the ending. The row must have at
  // least that many separators.
  std::vector<std::string> rows;
  for (const std::string& line : rows_of(file)) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < first; ++n) at = line.find(separator, at) + 1;
    rows.push_back(line.substr(at));
  }
  return rows;
}

TEST(Inputs, AreWrittenAsTheTextGivenWithTheSameResultsAsTheirShortestForm) {
  const SweepOutcome shortest =
      run_sweep_binary({{{"d.csv", design_file({kTypical})}}, {}, {"d.csv"}});
  // Signs, exponents and trailing zeros are given in ways that stand for the same numbers as
  // kTypical. The text has to come back unchanged in the input columns while the results stay the
  // same to the last character.
  const SweepOutcome written = run_sweep_binary(
      {{{"d.csv", design_file({"+1,6e2,10.0,2.00,3,20,12.0,600e-1,40"})}}, {}, {"d.csv"}});
  ASSERT_EQ(written.status, 0) << written.err;
  const ResultTable table(written.files.at("d.results.csv"));
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.inputs(0), "+1,6e2,10.0,2.00,3,20,12.0,600e-1,40");
  EXPECT_EQ(results_of(written.files.at("d.results.csv"), 10, ','),
            results_of(shortest.files.at("d.results.csv"), 10, ','));
}

TEST(Inputs, ARangesValuesAreWrittenAsExactDecimals) {
  // Three weights times three widths give nine designs. Material 7 is one that vimtak refuses, so
  // the rows end in an error; this test looks at the input text alone.
  const SweepOutcome outcome = run_sweep_binary(
      {{{"d.csv", design_file({"1,599000:601000:1000,10,2,7,20,12,19.9:20.1:0.1,40"})}},
       {},
       {"d.csv"}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const ResultTable table(outcome.files.at("d.results.csv"));
  ASSERT_EQ(table.size(), 9u);
  EXPECT_EQ(table.inputs(0), "1,599000,10,2,7,20,12,19.9,40");
  // Row 4 is the middle value of both ranges, since 4 = 1 * 3 + 1. Counting up in doubles could
  // give 20.000000000000004 or a form with an exponent; the text must be 20 and 600000.
  EXPECT_EQ(table.inputs(4), "1,600000,10,2,7,20,12,20,40");
  EXPECT_EQ(table.inputs(8), "1,601000,10,2,7,20,12,20.1,40");
}

// The same two rows of designs in the comma form and in the forms a spreadsheet saves.
const std::string kStudyRows[][2] = {
    {"1,600,10,2,3:4:1,18:22:2,12,60,40", "1;600;10;2;3:4:1;18:22:2;12;60;40"},
    {"0,612.5,9.75,1.8,5,31.5,17.25,85,62.5", "0;612.5;9.75;1.8;5;31.5;17.25;85;62.5"}};

TEST(Spreadsheet, SemicolonAndQuotedDesignFilesGiveTheSameDesignsAsTheCommaForm) {
  const std::string comma = design_file({kStudyRows[0][0], kStudyRows[1][0]});
  // This form also ends its lines with CR LF, so the last column name and the last cell of a row
  // must be read without the CR.
  std::string semicolon = "prpos;gs;skr;po;parmat;deln;delk;bn;bk\r\n";
  for (const auto& row : kStudyRows) semicolon += row[1] + "\r\n";
  const std::string quoted =
      "\"prpos\",\"gs\",\"skr\",\"po\",\"parmat\",\"deln\",\"delk\",\"bn\",\"bk\"\n"
      "1,\"600\",10,\"2\",\"3:4:1\",\"18:22:2\",12,60,40\n"
      "\"0\",612.5,\"9.75\",1.8,5,31.5,17.25,\"85\",\"62.5\"\n";
  const SweepOutcome by_comma = run_sweep_binary({{{"d.csv", comma}}, {}, {"-j", "2", "d.csv"}});
  const SweepOutcome by_semicolon =
      run_sweep_binary({{{"d.csv", semicolon}}, {}, {"-j", "2", "d.csv"}});
  const SweepOutcome by_quotes = run_sweep_binary({{{"d.csv", quoted}}, {}, {"-j", "2", "d.csv"}});
  ASSERT_EQ(by_comma.status, 0) << by_comma.err;
  ASSERT_EQ(by_semicolon.status, 0) << by_semicolon.err;
  ASSERT_EQ(by_quotes.status, 0) << by_quotes.err;
  const std::string expected = by_comma.files.at("d.results.csv");
  // The first row has 2 materials times 3 thicknesses, the second is a single design: 7 designs
  // and the header.
  EXPECT_EQ(lines_of(expected).size(), 8u);
  EXPECT_EQ(by_quotes.files.at("d.results.csv"), expected);
  std::string with_semicolons = expected;
  // The replacement is exact because no cell of the result file holds a comma of its own. It turns
  // the expected file into the one a semicolon design file must give.
  std::replace(with_semicolons.begin(), with_semicolons.end(), ',', ';');
  EXPECT_EQ(by_semicolon.files.at("d.results.csv"), with_semicolons)
      << "the results are separated as the design file is, and numbers keep the point";
  // The companion names each design file by its bytes.
  const std::string mark = by_comma.files.at("d.results.csv.sweep");
  // The three files describe the same designs, but their bytes differ, so their companions must
  // differ too. A run therefore cannot be taken for one of another file just because the designs
  // agree.
  EXPECT_NE(by_quotes.files.at("d.results.csv.sweep"), mark);
  EXPECT_NE(by_semicolon.files.at("d.results.csv.sweep"), mark);
  EXPECT_NE(with_semicolons.find(";612.5;9.75;1.8;"), std::string::npos);
}

// ---- Shards -----------------------------------------------------------------------------

TEST(Shard, HoldsEveryNthDesignWithTheRowsOfTheWholeRun) {
  // Five thicknesses times three widths and one more row make 16 designs. Shard 2 of 3 takes
  // designs 2, 5, 8, 11 and 14, and its rows must equal those of the whole run, design numbers
  // included.
  const std::string designs = design_file({"1,600,10,2,3,16:24:2,12,40:60:10,40", kTypical});
  const SweepOutcome whole = run_sweep_binary({{{"d.csv", designs}}, {}, {"-j", "2", "d.csv"}});
  const SweepOutcome shard =
      run_sweep_binary({{{"d.csv", designs}}, {}, {"--shard", "2/3", "-j", "2", "d.csv"}});
  ASSERT_EQ(shard.status, 0) << shard.err;
  const std::vector<std::string> all = lines_of(whole.files.at("d.results.csv"));
  const std::vector<std::string> part = lines_of(shard.files.at("d.results.csv"));
  ASSERT_EQ(all.size(), 17u);  // header and 16 designs
  ASSERT_EQ(part.size(), 6u);  // header and designs 2, 5, 8, 11, 14
  EXPECT_EQ(part[0], all[0]) << "every shard has the header";
  // Index 0 is the header in both files, so design d stands at all[d]. The i-th row of the shard
  // is design 3i - 1: i = 1 gives 2, i = 5 gives 14.
  for (std::size_t i = 1; i < part.size(); ++i) EXPECT_EQ(part[i], all[3 * i - 1]) << "line " << i;
  // The first line of the companion describes the grid and is the same for the whole run and the
  // shard, apart from the shard's name at its end. The second line is the sum of the table, which
  // differs because the tables do.
  const std::string mark = whole.files.at("d.results.csv.sweep");
  EXPECT_EQ(shard.files.at("d.results.csv.sweep"),
            mark.substr(0, mark.find('\n')) + " shard 2/3\n" +
                sum_of(shard.files.at("d.results.csv")).line())
      << "the companion names the shard and describes the shard's table";
  EXPECT_EQ(lines_of(shard.err).at(0).rfind("5 designs: ", 0), 0u) << "the summary of the shard";
}

TEST(Shard, BeyondTheGridHoldsNoDesign) {
  // Shard 3 of 3 would begin at design 3, but the grid has one. Having nothing to do is a success
  // and still gives a file with the header, so a set of shard runs yields one file per shard
  // whatever the size of the grid.
  const SweepOutcome outcome =
      run_sweep_binary({{{"d.csv", design_file({kTypical})}}, {}, {"--shard", "3/3", "d.csv"}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(lines_of(outcome.files.at("d.results.csv")).size(), 1u) << "the header alone";
}

// ---- Bad input ------------------------------------------------------------------------

struct BadInput {
  // PrintTo gives the test framework the name to show for a case, in place of a dump of the
  // object's bytes.
  const char* name;
  std::string content;  // of designs.csv; empty: no such file
  std::vector<std::string> arguments;
  const char* message;  // the first line of standard error
  friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

class Refused : public ::testing::TestWithParam<BadInput> {};

// Covers files that cannot be read, faulty contents, limits and options in one way: status 2, the
// exact message first, nothing on standard output and no file made. A check that came after the
// creation of the result file would be caught by the last loop.
TEST_P(Refused, WithItsMessageStatusTwoAndNoResultFile) {
  const BadInput& c = GetParam();
  SweepInvocation invocation;
  if (!c.content.empty()) invocation.files["designs.csv"] = c.content;
  // The folder is made for every case, though one of them names it. The outcome lists plain files
  // only, so it does not disturb the check of what is left.
  invocation.directories = {"folder.csv"};
  invocation.arguments = c.arguments;
  const SweepOutcome outcome = run_sweep_binary(invocation);
  EXPECT_EQ(outcome.status, 2);
  // Only the first line is compared, because a wrong command line is followed by the usage.
  EXPECT_EQ(lines_of(outcome.err).at(0), c.message);
  EXPECT_EQ(outcome.out, "");
  // For the cases without a design file the list must be empty or the loop fails on the first
  // name; with one, designs.csv itself is allowed.
  for (const auto& [name, content] : outcome.files)
    EXPECT_EQ(name, "designs.csv") << "no other file may appear";
}

const std::string kRow = kTypical + "\n";

// The expected messages count lines and columns from 1. In the case of the cell that is not a
// number, "6O" ends in the letter O. The grid that is too large has 101 * 100 * 100 = 1010000
// designs, just above the limit, and the one with --max 10 has 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        BadInput{"missing file",
                 "",
                 {"designs.csv"},
                 "vimtak-sweep: cannot read designs.csv: No such file or directory"},
        BadInput{"unreadable file",
                 "",
                 {"folder.csv"},
                 "vimtak-sweep: cannot read folder.csv: Is a directory"},
        BadInput{"header lacks a column",
                 "prpos,gs,skr,po,parmat,deln,delk,bn\n1,600,10,2,3,20,12,60\n",
                 {"designs.csv"},
                 "vimtak-sweep: designs.csv, line 1: the header lacks the column(s) bk"},
        BadInput{"unknown column",
                 kHeader + ",mass\n" + kTypical + ",5\n",
                 {"designs.csv"},
                 "vimtak-sweep: designs.csv, line 1, column 10 (mass): unknown column \"mass\"; "
                 "the columns are prpos,gs,skr,po,parmat,deln,delk,bn,bk and, optionally, "
                 "xn,yn,xk,yk,xkol,ykol,e,sb,gam"},
        BadInput{"cell not a number",
                 kHeader + "\n" + kRow + "1,600,10,2,3,20,12,6O,40\n",
                 {"designs.csv"},
                 "vimtak-sweep: designs.csv, line 3, column 8 (bn): \"6O\" is neither a number "
                 "nor a range start:stop:step"},
        BadInput{"zero step",
                 kHeader + "\n1,600,10,2,3,20:30:0,12,60,40\n",
                 {"designs.csv"},
                 "vimtak-sweep: designs.csv, line 2, column 6 (deln): the step of the range "
                 "\"20:30:0\" is zero"},
        BadInput{"wrong-signed step",
                 kHeader + "\n1,600,10,2,3,20,12,60,40:30:1\n",
                 {"designs.csv"},
                 "vimtak-sweep: designs.csv, line 2, column 9 (bk): the step of the range "
                 "\"40:30:1\" leads away from its stop"},
        BadInput{"non-integer material",
                 kHeader + "\n1,600,10,2,3.5,20,12,60,40\n",
                 {"designs.csv"},
                 "vimtak-sweep: designs.csv, line 2, column 5 (parmat): \"3.5\" is not an "
                 "integer from -32768 to 32767"},
        BadInput{"more than a million designs",
                 kHeader + "\n1,600,10,2,3,1:101:1,1:100:1,1:100:1,40\n",
                 {"designs.csv"},
                 "vimtak-sweep: designs.csv, line 2: with this row the grid has more than "
                 "1000000 designs, the limit (--max N raises it)"},
        BadInput{"more than --max designs",
                 kHeader + "\n1,600,10,2,3,20,12,1:11:1,40\n",
                 {"--max", "10", "designs.csv"},
                 "vimtak-sweep: designs.csv, line 2: with this row the grid has more than 10 "
                 "designs, the limit (--max N raises it)"},
        BadInput{"bad option",
                 kHeader + "\n" + kRow,
                 {"-j", "0", "designs.csv"},
                 "vimtak-sweep: -j needs a whole number from 1 to 4096"}));

// Both options are given together with a good design file, once before it and once after it. They
// must win in either place: had the sweep run, a result file would stand beside the design file.
TEST(CommandLine, VersionAndHelpGoToStandardOutputAndTouchNoFile) {
  const SweepOutcome version =
      run_sweep_binary({{{"d.csv", design_file({kTypical})}}, {}, {"--version", "d.csv"}});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("vimtak-sweep ") + vimtak::kVersion + "\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.files.size(), 1u) << "no result file";

  const SweepOutcome help =
      run_sweep_binary({{{"d.csv", design_file({kTypical})}}, {}, {"d.csv", "--help"}});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.files.size(), 1u) << "no result file";
  EXPECT_EQ(help.out.rfind("usage: vimtak-sweep ", 0), 0u) << help.out;
  // An option counts as described if a line of the help begins with two blanks, the option and a
  // further blank. The leading line break keeps a mention in the running text from passing.
  for (const char* option : {"-j N", "-o FILE", "--max N", "--shard K/N", "--resume RESULTS",
                             "--merge OUT FILE...", "--help", "--version"})
    EXPECT_NE(help.out.find("\n  " + std::string(option) + " "), std::string::npos) << option;
}

// A full disk under standard output: the help or the version not written is a failed
// write, status 1 with its message.
TEST(CommandLine, VersionAndHelpOnAFullDiskAreAFailedWrite) {
  for (const char* option : {"--version", "--help"}) {
    SCOPED_TRACE(option);
    SweepInvocation invocation{{{"d.csv", design_file({kTypical})}}, {}, {option}};
    // Every write to this device fails with "no space left". Output to a stream may be held in a
    // buffer, so such a failure can show up as late as the flush at the end, and the exit status
    // has to reflect it.
    invocation.standard_output = "/dev/full";
    const SweepOutcome outcome = run_sweep_binary(invocation);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "vimtak-sweep: cannot write to standard output: No space left on device\n");
  }
}

// The message comes first, and the five lines after it are the usage. Here the usage goes to
// standard error, while --help sends it to standard output.
TEST(CommandLine, AWrongOneGivesItsMessageAndTheUsageOnStandardError) {
  const SweepOutcome outcome =
      run_sweep_binary({{{"d.csv", design_file({kTypical})}}, {}, {"--shard", "4/3", "d.csv"}});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  const std::vector<std::string> lines = lines_of(outcome.err);
  ASSERT_EQ(lines.size(), 6u) << outcome.err;
  EXPECT_EQ(lines[0], "vimtak-sweep: --shard needs K/N, two whole numbers with 1 <= K <= N");
  EXPECT_EQ(lines[1].rfind("usage: vimtak-sweep ", 0), 0u);
  EXPECT_EQ(outcome.files.size(), 1u) << "no result file";
}

TEST(Limit, MaxRaisesIt) {
  // Six widths times 200000 values make 1200000 designs against a limit of 5. The second run has
  // exactly as many designs as its limit allows, 2, and must pass: the limit itself is still
  // permitted.
  const SweepOutcome outcome =
      run_sweep_binary({{{"d.csv", design_file({"1,600,10,2,3,20,12,40:45:1,1:200000:1"})}},
                        {},
                        {"--max", "5", "d.csv"}});
  EXPECT_EQ(outcome.status, 2) << "a million and more is refused before anything runs";
  const SweepOutcome raised = run_sweep_binary(
      {{{"d.csv", design_file({"1,600,10,2,3,20,12,60:61:1,40"})}}, {}, {"--max", "2", "d.csv"}});
  EXPECT_EQ(raised.status, 0) << raised.err;
  EXPECT_EQ(ResultTable(raised.files.at("d.results.csv")).size(), 2u);
}

// ---- Output, summary, progress, interrupt ---------------------------------------------

TEST(Output, GoesToStandardOutputOrToTheNamedFile) {
  // The same designs are written once to a named file and once to standard output, and the bytes
  // must agree. The option stands behind the design file in one run and before it in the other, so
  // both orders are accepted.
  const std::string designs = design_file({kTypical, "0,1450,11,1.8,3,9,8,30,30"});
  const SweepOutcome to_file =
      run_sweep_binary({{{"d.csv", designs}}, {}, {"d.csv", "-o", "study.csv"}});
  const SweepOutcome to_stdout = run_sweep_binary({{{"d.csv", designs}}, {}, {"-o", "-", "d.csv"}});
  ASSERT_EQ(to_file.status, 0);
  ASSERT_EQ(to_stdout.status, 0);
  EXPECT_EQ(to_file.files.count("d.results.csv"), 0u);
  EXPECT_EQ(to_stdout.files.size(), 1u) << "standard output only, and no companion";
  EXPECT_EQ(to_stdout.out, to_file.files.at("study.csv"));
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(lines_of(to_stdout.out).size(), 3u) << "the header and a row per design";
  // The design file, the table and its companion; the name d.results.csv is not used when -o gives
  // another.
  EXPECT_EQ(to_file.files.size(), 3u);
  // The expected companion is built with the sweep's own functions from the bytes of the design
  // file, the number of designs and the default shard, which is the whole grid.
  EXPECT_EQ(to_file.files.at("study.csv.sweep"),
            companion_text(grid_mark(designs, 2, Shard{}), sum_of(to_file.files.at("study.csv"))))
      << "the companion names the grid and describes the table";
}

// README shows the companion of its example study as the sweep writes it.
TEST(Output, ReadmeShowsTheExampleStudysCompanion) {
  const SweepOutcome outcome = run_sweep_binary(
      {{{"d.csv", file_text(std::string(VIMTAK_EXAMPLES_DIR) + "/thickness_width.csv")}},
       {},
       {"-j", "4", "d.csv"}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::string readme = file_text(VIMTAK_README);
  std::string block;
  // README shows the companion as an indented block, so each line gets four blanks. The search
  // below also asks for a blank line before and after it, so that a longer block in README does
  // not pass. A change of the companion's format or of the example study needs README changed with
  // it.
  for (const std::string& line : lines_of(outcome.files.at("d.results.csv.sweep")))
    block += "    " + line + "\n";
  EXPECT_EQ(lines_of(block).size(), 2u) << "the grid and the table";
  EXPECT_NE(readme.find("\n\n" + block + "\n"), std::string::npos) << block;
}

// The companion of the result file cannot be written (a folder of its name is in the
// way): the run fails as on a failed write, the result file is not put in place, and
// the partial file and its companion stay for --resume, which completes the run once
// the way is free.
TEST(Output, ACompanionThatCannotBeWrittenKeepsThePartialFile) {
  const std::string designs = design_file({kTypical, "0,1450,11,1.8,3,9,8,30,30"});
  // The folder named r.csv.sweep is made before the run and blocks the companion. The partial file
  // has a different name for its companion, which can be written, so the trouble appears when the
  // finished table is to be put in place.
  const SweepOutcome failed =
      run_sweep_binary({{{"d.csv", designs}}, {"r.csv.sweep"}, {"-o", "r.csv", "d.csv"}});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err,
            "vimtak-sweep: cannot write r.csv.sweep: Is a directory; the rows written so far are "
            "kept in r.csv.partial (--resume continues the run)\n");
  EXPECT_EQ(failed.files.count("r.csv"), 0u);
  ASSERT_EQ(failed.files.count("r.csv.partial"), 1u);
  // This companion has the line of the grid alone. The sum of the table is left out, as it is for
  // a partial file that is still growing.
  EXPECT_EQ(failed.files.at("r.csv.partial.sweep"), companion_text(grid_mark(designs, 2, Shard{})));

  const SweepOutcome whole = run_sweep_binary({{{"d.csv", designs}}, {}, {"-o", "r.csv", "d.csv"}});
  // The files left by the failed run are the start of this one. The folder is not among them,
  // because the outcome holds plain files only, so the way is free. Both designs were already
  // finished, hence "the other 0".
  const SweepOutcome resumed = run_sweep_binary({failed.files, {}, {"--resume", "r.csv", "d.csv"}});
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(lines_of(resumed.err).at(0),
            "vimtak-sweep: r.csv.partial holds 2 of 2 designs; computing the other 0");
  // The resumed run must end with the same set of files as one that was not disturbed, byte for
  // byte, and with no partial file left over.
  EXPECT_EQ(resumed.files, whole.files);
}

TEST(Output, AResultFileThatCannotBeCreatedFailsBeforeAnyDesignRuns) {
  // The folder of the result file does not exist. The whole of standard error is compared, so a
  // summary or a progress line, which would show that designs had run, makes the test fail.
  const SweepOutcome outcome = run_sweep_binary(
      {{{"d.csv", design_file({kTypical})}}, {}, {"-o", "no-such-folder/r.csv", "d.csv"}});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "vimtak-sweep: cannot create no-such-folder/r.csv: No such file or directory\n");
  EXPECT_EQ(outcome.files.size(), 1u);
}

// A run that fails leaves a result file already there byte for byte as it was. No
// partial file stays beside it, except the one a failed write leaves for --resume.
// A process limit of four descriptors (ulimit -n 4, set by a shell in front of the
// sweep): the design file is read through the one descriptor above the standard
// streams, and the pipe that the stop signals need has none left. The run fails as a
// failure of the system, with the system's words, before any file is made.
TEST(Output, NoDescriptorForTheStopSignalsPipeFailsBeforeAnyFile) {
  SweepInvocation invocation{{{"d.csv", design_file({kTypical})}}, {}, {"-o", "r.csv", "d.csv"}};
  // The program's path comes after these words and becomes $0 of the shell command, and its
  // arguments become "$@". The shell lowers its own limit and then replaces itself with the sweep,
  // which inherits it.
  invocation.wrapper = {"sh", "-c", "ulimit -n 4 && exec \"$0\" \"$@\""};
  const SweepOutcome outcome = run_sweep_binary(invocation);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "vimtak-sweep: cannot run the workers: pipe: Too many open files\n");
  EXPECT_EQ(outcome.files.size(), 1u) << "the design file alone";
}

TEST(Output, AFailedRunLeavesAnExistingResultFileAsItWas) {
  const std::string old_results = "the results of an earlier run\n";
  // partial_kept has a default, so the cases that leave no partial file can omit it. The other
  // members must be given in this order.
  struct Case {
    const char* what;
    std::string designs;
    std::optional<long> file_size_limit;
    bool read_only_folder;
    int status;
    std::string message;
    bool partial_kept = false;
  };
  const Case cases[] = {
      {"bad input",
       design_file({kTypical, "1,600,10,2,3,20,12,60"}),
       {},
       false,
       2,
       "vimtak-sweep: d.csv, line 3: the row has 8 cells where the header names 9\n"},
      {"a file-size limit", design_file({kTypical, kTypical, kTypical}), 400, false, 1,
       "vimtak-sweep: cannot write results.csv: File too large; the rows written so far are "
       "kept in results.csv.partial (--resume continues the run)\n",
       true},
      {"a folder the user may not write",
       design_file({kTypical}),
       {},
       true,
       1,
       "vimtak-sweep: cannot create results.csv: Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SweepInvocation invocation{
        {{"d.csv", c.designs}, {"results.csv", old_results}}, {}, {"-o", "results.csv", "d.csv"}};
    invocation.file_size_limit = c.file_size_limit;
    // The superuser may write to a folder whatever its permissions say, so this case runs the
    // program as another user.
    invocation.unprivileged = c.read_only_folder;
    if (c.read_only_folder) {
      // The harness has opened the folder to everyone by the time it calls this. Writing is taken
      // away again from all but the owner, while reading and entering stay possible so that the
      // design file can still be read.
      invocation.prepare = [](const std::string& work) {
        std::filesystem::permissions(
            work, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
      };
    }
    const SweepOutcome outcome = run_sweep_binary(invocation);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, c.message);
    // Four files are the design file, the old results, the partial file and its companion. Without
    // a partial file the first two are left.
    EXPECT_EQ(outcome.files.size(), c.partial_kept ? 4u : 2u);
    EXPECT_EQ(outcome.files.count("results.csv.partial"), c.partial_kept ? 1u : 0u);
    if (c.partial_kept) {
      // The system accepts bytes up to the limit and refuses what lies beyond it, so the file has
      // exactly 400 bytes and may end within a row. The signal for this case would end the program
      // by default; the exit status 1 and the message show that the sweep handles the failed write
      // itself.
      EXPECT_EQ(outcome.files.at("results.csv.partial").size(), 400u);
      EXPECT_EQ(outcome.files.at("results.csv.partial.sweep"),
                companion_text(grid_mark(c.designs, 3, Shard{})))
          << "the partial file's companion stays for --resume";
    }
    EXPECT_EQ(outcome.files.at("results.csv"), old_results);
  }
}

// The grid holds four aircraft with their materials: the operational landing in steel
// (parmat 3) and in carbon fibre (4) on line 2, the maximum-work case in carbon fibre
// on line 3, and a material the program does not know (7) on line 4. The lightest
// design that holds of each, as the result file has it.
TEST(Summary, CountsTheEndingsAndNamesTheLightestDesignOfEachAircraft) {
  // The first row gives 2 materials times 7 thicknesses times 5 widths, 70 designs, and the other
  // two rows add one each. The expected summary is worked out from the result file of the same
  // run, so this test checks that the two agree and not the results themselves.
  const SweepOutcome outcome = run_sweep_binary(
      {{{"d.csv", design_file({"1,600,10,2,3:4:1,16:40:4,12,40:120:20,40",
                               "0,600,10,2,4,35,20,60,40", "1,600,10,2,7,20,12,60,40"})}},
       {},
       {"d.csv"}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const ResultTable table(outcome.files.at("d.results.csv"));
  std::map<std::string, int> endings;
  std::vector<std::string> aircraft;            // in the order of their first design
  std::map<std::string, std::size_t> lightest;  // of those that have a design that holds
  for (std::size_t i = 0; i < table.size(); ++i) {
    ++endings[table.at(i, "ending")];
    // An aircraft is told by its first five inputs, written as the summary writes them, for
    // example "prpos=1 gs=600 skr=10 po=2 parmat=3". The same text serves as the key of the map
    // and as a part of the expected lines.
    std::string key;
    for (const char* name : {"prpos", "gs", "skr", "po", "parmat"})
      key += (key.empty() ? "" : " ") + std::string(name) + "=" + table.at(i, name);
    if (std::find(aircraft.begin(), aircraft.end(), key) == aircraft.end()) aircraft.push_back(key);
    // The order of the conditions matters: a failed design has an empty eta cell, and number would
    // record a failure for it. The ending is therefore asked first.
    const bool holds = table.at(i, "ending") == "converged" && table.at(i, "prpos") == "1" &&
                       number(table.at(i, "eta")) >= 1;
    // The comparison is strict, so of two designs with the same mass the one earlier in the grid
    // stays the lightest.
    if (holds && (lightest.count(key) == 0 ||
                  number(table.at(i, "gres")) < number(table.at(lightest[key], "gres"))))
      lightest[key] = i;
  }
  ASSERT_EQ(aircraft.size(), 4u);
  ASSERT_EQ(lightest.size(), 1u) << "carbon fibre holds, steel does not";
  const std::vector<std::string> lines = lines_of(outcome.err);
  // One line for the counts, then one for each aircraft in the order in which they first appear in
  // the grid.
  ASSERT_EQ(lines.size(), 1 + aircraft.size()) << outcome.err;
  EXPECT_EQ(lines[0], std::to_string(table.size()) +
                          " designs: " + std::to_string(endings["converged"]) + " converged, " +
                          std::to_string(endings["not-converged"]) + " not-converged, " +
                          std::to_string(endings["fold-over"]) + " fold-over, " +
                          std::to_string(endings["error"]) + " error");
  for (std::size_t a = 0; a < aircraft.size(); ++a) {
    const std::string& line = lines[1 + a];
    const std::string& key = aircraft[a];
    // The maximum-work case has no margin at all, so its line gives a different reason from that
    // of an aircraft whose designs merely fall short of 1.
    if (lightest.count(key) == 0) {
      EXPECT_EQ(line, "No design of " + key +
                          (key.starts_with("prpos=0")
                               ? " has a margin: in the maximum-work case there is none."
                               : " has a margin of at least 1 in the operational landing case."));
      continue;
    }
    const std::size_t i = lightest.at(key);
    EXPECT_EQ(
        line.rfind("Lightest design with a margin of at least 1 (operational landing): "
                   "design " +
                       table.at(i, "design") + ", line 2, " + key + " deln=" + table.at(i, "deln") +
                       " delk=12 bn=" + table.at(i, "bn") + " bk=40; spring mass ",
                   0),
        0u)
        << line;
  }
}

// Both designs converge, so convergence alone does not make a design count: one lacks the margin
// and the other belongs to the case that has none. The whole of standard error is compared, line
// ends included.
TEST(Summary, SaysPlainlyWhenNoDesignHolds) {
  const SweepOutcome outcome = run_sweep_binary(
      {{{"d.csv", design_file({kTypical, "0,600,10,2,4,35,20,60,40"})}}, {}, {"d.csv"}});
  EXPECT_EQ(outcome.err,
            "2 designs: 2 converged, 0 not-converged, 0 fold-over, 0 error\n"
            "No design of prpos=1 gs=600 skr=10 po=2 parmat=3 has a margin of at least 1 in the "
            "operational landing case.\n"
            "No design of prpos=0 gs=600 skr=10 po=2 parmat=4 has a margin: in the maximum-work "
            "case there is none.\n");
}

// README's example study ends with the summary that README quotes, line for line.
TEST(Summary, OfTheExampleStudyIsTheOneReadmeShows) {
  const SweepOutcome outcome = run_sweep_binary(
      {{{"d.csv", file_text(std::string(VIMTAK_EXAMPLES_DIR) + "/thickness_width.csv")}},
       {},
       {"d.csv"}});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  std::string quoted;
  // Each line is given a line break in front and README's indentation of four blanks. The quoted
  // text must then be found in one piece, so lines that are present but in another order or apart
  // from each other do not pass.
  for (const std::string& line : lines_of(outcome.err)) quoted += "\n    " + line;
  ASSERT_EQ(lines_of(outcome.err).size(), 3u) << "two aircraft: " << outcome.err;
  EXPECT_NE(file_text(VIMTAK_README).find(quoted + "\n"), std::string::npos) << outcome.err;
}

// On a terminal the line is rewritten in place and wiped before the summary; a short
// run's log (standard error a file) holds the summary alone.
TEST(Progress, OnATerminalRewrittenInPlaceAndInAShortRunsLogNotAtAll) {
  // Eleven thicknesses times three widths make the 33 designs that the patterns below expect.
  const std::string designs = design_file({"1,600,10,2,3,20:30:1,12,50:70:10,40"});
  SweepInvocation on_terminal{{{"d.csv", designs}}, {}, {"-j", "2", "d.csv"}};
  on_terminal.stderr_on_terminal = true;
  const SweepOutcome shown = run_sweep_binary(on_terminal);
  ASSERT_EQ(shown.status, 0);
  // A progress line begins with a carriage return and ends with the sequence that erases the rest
  // of the line, so a shorter text leaves nothing of a longer one behind it. Before the summary
  // comes the same pair with no text in between.
  static const std::regex kProgress(R"(\r\d+ / 33 designs, [0-9.]+ per second, .+ left\x1b\[K)");
  EXPECT_TRUE(std::regex_search(shown.err, kProgress)) << shown.err;
  EXPECT_NE(shown.err.find("\r\x1b[K33 designs: "), std::string::npos)
      << "the line is wiped before the summary: " << shown.err;

  const SweepOutcome silent = run_sweep_binary({{{"d.csv", designs}}, {}, {"-j", "2", "d.csv"}});
  // The log is looked at and not err, because the harness has already taken the progress lines out
  // of err and the check would pass with any number of them.
  EXPECT_EQ(silent.log.find('\r'), std::string::npos) << silent.log;
  EXPECT_EQ(silent.log.find(" / 33"), std::string::npos) << silent.log;
}

// A batch job's log: standard error a file. A run that outlasts the interval between
// two log lines (here a job suspended and resumed: its whole process group stopped
// with SIGSTOP, as a scheduler suspends a job, and continued) gets a progress line of
// its own on the way and one with the last count once the results are in place, then
// the summary.
TEST(Progress, ALogGetsALineAfterTheIntervalAndOneAtTheEnd) {
  using Clock = std::chrono::steady_clock;
  SweepInvocation invocation{
      {{"d.csv", design_file({"1,600,10,2,3,15:35:0.5,12,40:50:1,40"})}}, {}, {"-j", "2", "d.csv"}};
  std::string work_dir;
  // The hook is used to learn the name of the working directory, which is made anew for each run.
  // The meddle function below needs it to find the partial file.
  invocation.prepare = [&work_dir](const std::string& dir) { work_dir = dir; };
  // The interrupt comes due almost at once, which starts the calls of meddle; no signal is sent by
  // the harness in this case. The process group is asked for so that the negative process id below
  // reaches the sweep and its workers but not the test.
  invocation.interrupt_after_seconds = 0.01;
  invocation.interrupt_process_group = true;
  std::optional<Clock::time_point> stopped;
  bool continued = false;
  // Goes through three stages, one short call at a time: wait for the first rows, stop the group,
  // continue it when the pause is over. Returning true asks for another call; false ends the
  // meddling, and the harness goes back to waiting for the end.
  invocation.meddle = [&](int sweep) {
    if (!stopped) {
      // A few rows first, so that the line has a rate.
      std::ifstream partial(work_dir + "/d.results.csv.partial");
      const std::string text((std::istreambuf_iterator<char>(partial)), {});
      // Four line ends are the header and three rows. A partial file that is not there yet reads
      // as empty and leads to a further call.
      if (std::count(text.begin(), text.end(), '\n') < 4) return true;
      ::kill(-sweep, SIGSTOP);
      stopped = Clock::now();
      return true;
    }
    // The sweep writes a log line every ten seconds, and the clock goes on while the processes are
    // stopped. After 10.5 seconds a line is due as soon as they continue, so the test does not
    // need a calculation that really takes that long.
    if (Clock::now() - *stopped < std::chrono::milliseconds(10'500)) return true;
    ::kill(-sweep, SIGCONT);
    continued = true;
    return false;
  };
  const SweepOutcome outcome = run_sweep_binary(invocation);
  // If the run ended before it had been stopped and continued, nothing was tested. That is a
  // failure here, not a silent pass.
  ASSERT_TRUE(continued) << "stopped for 10.5 s while the run lasted";
  ASSERT_EQ(outcome.status, 0) << outcome.log;
  const std::vector<std::string> lines = lines_of(outcome.log);
  // At least one line on the way, the last count, the line with the endings and the line for the
  // single aircraft.
  ASSERT_GE(lines.size(), 4u) << outcome.log;
  static const std::regex kOnTheWay(R"(([0-9]+) / 451 designs, [0-9.]+ per second, .+ left)");
  // Takes the lines before the last three, however many there are, since a slow machine may write
  // more than one. The sum i + 3 is used because the size is unsigned and a subtraction could
  // wrap.
  for (std::size_t i = 0; i + 3 < lines.size(); ++i) {
    std::smatch found;
    ASSERT_TRUE(std::regex_match(lines[i], found, kOnTheWay)) << lines[i];
    EXPECT_LT(std::stoi(found[1]), 451) << "written on the way: " << lines[i];
  }
  // The last count must be the third line from the end, with all 451 designs done and no time
  // left.
  EXPECT_TRUE(std::regex_match(lines[lines.size() - 3],
                               std::regex(R"(451 / 451 designs, [0-9.]+ per second, 0 s left)")))
      << outcome.log;
  EXPECT_EQ(lines[lines.size() - 2].rfind("451 designs: ", 0), 0u) << outcome.log;
  EXPECT_EQ(lines.back().find(" / 451"), std::string::npos) << outcome.log;
}

// Started under nohup, the sweep goes on through a hang-up of its terminal, which
// reaches its whole process group.
TEST(Interrupt, AHangUpIgnoredAtTheStartStaysIgnored) {
  SweepInvocation invocation{
      {{"d.csv", design_file({"1,600,10,2,3,15:35:0.5,12,40:50:1,40"})}}, {}, {"-j", "2", "d.csv"}};
  // An ignored signal stays ignored when a process is replaced by another program, so the sweep
  // starts with SIGHUP ignored. Installing a handler regardless of that would undo what nohup is
  // for.
  invocation.wrapper = {"nohup"};
  invocation.interrupt_after_seconds = 0.1;
  invocation.interrupt_signal = SIGHUP;
  invocation.interrupt_process_group = true;
  bool running = false;
  // The partial file exists while the sweep is at work, so it serves as the sign that the signal
  // came in time. If the run had already ended, this function would not be called and running
  // would stay false.
  invocation.before_interrupt = [&](const std::string& work) {
    running = std::filesystem::exists(work + "/d.results.csv.partial");
  };
  const SweepOutcome outcome = run_sweep_binary(invocation);
  ASSERT_TRUE(running) << "the hang-up came while the run lasted";
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // All 41 * 11 = 451 rows must be there, and the last must be the last design: a run cut short
  // would end with status 0 in no case checked here, but a lost worker could show up as lost rows.
  const std::vector<std::string> rows = rows_of(outcome.files.at("d.results.csv"));
  EXPECT_EQ(rows.size(), 451u);
  EXPECT_EQ(rows.back().rfind("451,", 0), 0u) << rows.back();
}

TEST(Interrupt, KeepsTheFinishedRowsInOrderAndSaysSoInTheCompanion) {
  const std::string designs = design_file({"1,600,10,2,3,15:35:0.5,12,40:90:1,40"});
  // There are 41 thicknesses times 51 widths, 2091 designs. The text has no table sum, as is right
  // for the companion of a partial file; the final companion is later expected to begin with the
  // same text.
  const std::string mark = companion_text(grid_mark(designs, 2091, Shard{}));
  SweepInvocation invocation{{{"d.csv", designs}}, {}, {"-j", "2", "d.csv"}};
  invocation.interrupt_after_seconds = 1.5;
  // While the run lasts, its rows go to the partial file, whose companion names the
  // grid, and the result file of an earlier run and its companion stay whole; at the
  // end the partial file is renamed over it, and the companion says the run was cut short.
  invocation.files["d.results.csv"] = "the results of an earlier run\n";
  invocation.files["d.results.csv.sweep"] = "their companion\n";
  std::map<std::string, std::string> while_running;
  // The files are read just before the signal is sent, which gives a view of the directory in the
  // middle of the run. The sweep is not stopped meanwhile, so the partial file may have grown
  // further by the time of the interrupt.
  invocation.before_interrupt = [&](const std::string& work) {
    for (const char* name : {"d.results.csv", "d.results.csv.sweep", "d.results.csv.partial",
                             "d.results.csv.partial.sweep"})
      while_running[name] = file_text(work + "/" + name);
  };
  const SweepOutcome outcome = run_sweep_binary(invocation);
  // By the shell's convention, 128 plus the number of the signal, 2 for SIGINT. The harness
  // reports a program that dies of a signal as -1, so this also shows that the sweep ended by
  // itself.
  EXPECT_EQ(outcome.status, 130);
  EXPECT_EQ(while_running["d.results.csv"], "the results of an earlier run\n");
  EXPECT_EQ(while_running["d.results.csv.sweep"], "their companion\n");
  EXPECT_EQ(while_running["d.results.csv.partial.sweep"], mark);
  EXPECT_EQ(outcome.files.count("d.results.csv.partial"), 0u);
  EXPECT_EQ(outcome.files.count("d.results.csv.partial.sweep"), 0u);
  const std::string& results = outcome.files.at("d.results.csv");
  const std::string& partial_while_running = while_running["d.results.csv.partial"];
  EXPECT_FALSE(partial_while_running.empty());
  // What was in the partial file during the run must be the beginning of the final table. Rows are
  // thus added at the end and those already written stay as they are.
  EXPECT_EQ(results.rfind(partial_while_running, 0), 0u) << "the partial file grew into the result";
  const std::vector<std::string> lines = rows_of(results);
  ASSERT_GE(lines.size(), 1u);
  const std::string& companion = outcome.files.at("d.results.csv.sweep");
  // The final companion has three parts: the line of the grid, the sum of the table as it now is,
  // and the note that the run was cut short.
  const std::string described = mark + sum_of(results).line();
  ASSERT_EQ(companion.rfind(described, 0), 0u) << companion;
  const std::string last = companion.substr(described.size());
  const std::string prefix = "cut short: interrupted after ";
  ASSERT_EQ(last.rfind(prefix, 0), 0u) << last;
  // stoul reads the digits and stops at the blank behind them. The next line builds the whole note
  // again from that number, so anything unexpected after it is still noticed.
  const std::size_t finished = std::stoul(last.substr(prefix.size()));
  EXPECT_EQ(last, prefix + std::to_string(finished) + " of 2091 designs\n");
  EXPECT_LT(finished, 2091u);
  ASSERT_EQ(lines.size(), finished) << "the finished rows and nothing else";

  // Each row is a design of the grid, later in the grid than the row before it.
  std::vector<std::string> grid;
  // Half millimetres are counted in integers, so no rounding builds up: 30 to 70 stand for 15 to
  // 35 in steps of 0.5. The stream prints 15 and 15.5, the same short form in which the sweep
  // writes the values of a range. Width is the inner loop because the later range changes fastest.
  for (int half_mm = 30; half_mm <= 70; ++half_mm)
    for (int bn = 40; bn <= 90; ++bn) {
      std::ostringstream row;
      row << "1,600,10,2,3," << half_mm / 2.0 << ",12," << bn << ",40";
      grid.push_back(row.str());
    }
  // The position in the grid only moves forward. A row that comes too early is not found any more,
  // and the search runs to the end of the grid. Gaps are allowed: rows for designs 1, 2 and 4 pass
  // if 3 was not finished.
  std::size_t at = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> cells = cells_of(lines[i]);
    // The design's number, nine inputs, ending, code and sixteen results. The row that was written
    // last must have all of them too, so an interrupt does not leave half a row.
    ASSERT_EQ(cells.size(), 28u) << lines[i];
    std::string inputs;
    for (std::size_t c = 1; c <= 9; ++c) inputs += (c == 1 ? "" : ",") + cells[c];
    while (at < grid.size() && grid[at] != inputs) ++at;
    ASSERT_LT(at, grid.size()) << "row " << i << " out of order: " << inputs;
    EXPECT_EQ(cells[0], std::to_string(at + 1)) << "the design's number in the grid";
    // Moves past the design just found, so the same design in a second row would fail as well.
    ++at;
  }
  // The message on standard error must give the same number of finished designs as the companion
  // and the table.
  EXPECT_NE(outcome.err.find("interrupted after " + std::to_string(finished) + " of 2091"),
            std::string::npos)
      << outcome.err;
}

}  // namespace
}  // namespace vimtak::sweep::testing
