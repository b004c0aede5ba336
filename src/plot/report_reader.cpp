/*
 * Turns the bytes of a report into a LegReport, or into the first ReportProblem met. The bytes are
 * brought to code page 866, cut into lines and searched for the point-table header; the header's
 * index then bounds the search for the values above it and marks where the rows below it start.
 * The read_ helpers fill their part of the report in place and return a problem or nothing, so the
 * first that fails ends the reading and the half-filled report is dropped. Lines and words are
 * views into the bytes, which have to outlive them; what the report keeps is copied out.
 */
#include "plot/report_reader.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <system_error>
#include <vector>

#include "input/answer_names.h"
#include "input/materials.h"
#include "plot/report_encoding.h"
#include "plot/report_labels.h"

namespace vimtak::plot {
namespace {

using Lines = std::vector<std::string_view>;

// The lines of the file without their CR LF or LF; a last line without one counts.
Lines split_lines(std::string_view bytes) {
  // A file that ends in LF gets no extra empty line, because nothing is left after it: "a\r\nb\n"
  // gives "a" and "b".
  Lines lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // One CR at most is dropped, so that the exact comparisons with the labels hold for either
    // line ending.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would remove nothing and the
    // last line would be pushed forever.
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

int line_number(std::size_t index) {
  return static_cast<int>(index) + 1;
}

bool is_space(char c) {
  return c == ' ' || c == '\t';
}

bool is_blank(std::string_view line) {
  for (char c : line) {
    if (!is_space(c)) return false;
  }
  return true;
}

std::string_view without_leading_spaces(std::string_view line) {
  while (!line.empty() && is_space(line.front())) line.remove_prefix(1);
  return line;
}

// A run of spaces and tabs is one separator, so no word is empty and a blank line gives an empty
// list. Each pass takes at least one character, since the leading spaces are already gone.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> result;
  for (line = without_leading_spaces(line); !line.empty(); line = without_leading_spaces(line)) {
    std::size_t length = 0;
    while (length < line.size() && !is_space(line[length])) ++length;
    result.push_back(line.substr(0, length));
    line.remove_prefix(length);
  }
  return result;
}

// A word that is a whole finite number, in any form the report's fields take
// ("-0", "164.1", "1.00000000000000E+040").
std::optional<PrintedNumber> number(std::string_view word) {
  double value = 0;
  const char* const end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // The whole word must be used up: "12mm" stops at the first m and is refused. from_chars also
  // reads "inf" and "nan", hence the finite test.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return PrintedNumber{value, std::string(word)};
}

// Judges the text, not the value: "7" passes, while "7.0" stops at the point and is refused
// although it is whole.
std::optional<int> whole_number(std::string_view word) {
  int value = 0;
  const char* const end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Every word of the line as a number, or nothing when one word is not a number.
std::optional<std::vector<PrintedNumber>> numbers(std::string_view line) {
  std::vector<PrintedNumber> result;
  for (std::string_view word : words(line)) {
    auto value = number(word);
    if (!value) return std::nullopt;
    result.push_back(std::move(*value));
  }
  return result;
}

// Index of the first line equal to `text` among those before `end`. Passing the header's index as
// `end` keeps the table and what follows it out of the search.
std::optional<std::size_t> find_line(const Lines& lines, std::size_t end, std::string_view text) {
  for (std::size_t index = 0; index < end; ++index) {
    if (lines[index] == text) return index;
  }
  return std::nullopt;
}

// As find_line, but the line may go on after `prefix`, as lines with a value after their label do.
std::optional<std::size_t> find_line_starting(const Lines& lines, std::size_t end,
                                              std::string_view prefix) {
  for (std::size_t index = 0; index < end; ++index) {
    if (lines[index].starts_with(prefix)) return index;
  }
  return std::nullopt;
}

bool is_warning(std::string_view line) {
  return without_leading_spaces(line) == label::kWarning.view();
}

bool is_credit(std::string_view line) {
  const std::string_view text = without_leading_spaces(line);
  return text == label::kCredit1 || text == label::kCredit2 || text == label::kCredit3;
}

bool has_warning(const Lines& lines) {
  for (std::string_view line : lines) {
    if (is_warning(line)) return true;
  }
  return false;
}

// What a file without the point-table header holds instead.
ReportFault fault_without_table(const Lines& lines) {
  // Other text outweighs the warning: warning and credits give FoldOver, but one further line that
  // is neither makes it NoPointTable. Blank lines count for nothing, so a file of them is Empty.
  bool any_text = false;
  bool warning = false;
  bool other_text = false;
  for (std::string_view line : lines) {
    if (is_blank(line)) continue;
    any_text = true;
    if (is_warning(line))
      warning = true;
    else if (!is_credit(line))
      other_text = true;
  }
  if (!any_text) return ReportFault::Empty;
  if (other_text) return ReportFault::NoPointTable;
  return warning ? ReportFault::FoldOver : ReportFault::CreditsOnly;
}

// Where an answer stands: on the line that starts with `line_start`, after `label`
// and before `unit` (which more of the line may follow). The rows follow the dialog's
// order, that of kAnswerNames, whose names and kinds they take.
struct AnswerLine {
  // `line_start` picks the line and `label` the place on it; they differ for the wing area, which
  // shares the weight's line. An empty `unit` lets the field run to the end of the line.
  std::string_view line_start;
  std::string_view label;
  std::string_view unit;
  // A pointer to member, so that one loop in read_inputs can fill every field of DesignInputs.
  PrintedNumber DesignInputs::*field;
  // The answer's name as the report's label writes it, where it is not the name every
  // tool gives it (the report writes "Gs=" for gs).
  std::string_view spelled = {};
};

// Row k is read together with kAnswerNames[k], so both tables must keep the same order. GS and SKR
// split one line: the wing area's label ends the field of GS and begins that of SKR.
const std::array<AnswerLine, kAnswerNames.size()> kAnswerLines{{
    {label::kLandingCase.view(), label::kLandingCase.view(), "", &DesignInputs::PRPOS},
    {label::kWeight.view(), label::kWeight.view(), label::kWingArea.view(), &DesignInputs::GS,
     "Gs"},
    {label::kWeight.view(), label::kWingArea.view(), label::kWingAreaUnit.view(),
     &DesignInputs::SKR, "Skr"},
    {label::kTyrePressure.view(), label::kTyrePressure.view(), label::kTyrePressureUnit.view(),
     &DesignInputs::PO},
    {label::kMaterial2.view(), label::kMaterial2.view(), "", &DesignInputs::PARMAT},
    {label::kRootThickness.view(), label::kRootThickness.view(), label::kMm.view(),
     &DesignInputs::DELN},
    {label::kEndThickness.view(), label::kEndThickness.view(), label::kMm.view(),
     &DesignInputs::DELK},
    {label::kRootWidth.view(), label::kRootWidth.view(), label::kMm.view(), &DesignInputs::BN},
    {label::kEndWidth.view(), label::kEndWidth.view(), label::kMm.view(), &DesignInputs::BK},
}};

// The answer's field on its line: one number between the label and the unit.
std::optional<PrintedNumber> answer_field(std::string_view line, const AnswerLine& answer,
                                          bool whole) {
  const std::size_t label = line.find(answer.label);
  if (label == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(label + answer.label.size());
  if (!answer.unit.empty()) {
    const std::size_t unit = rest.find(answer.unit);
    if (unit == std::string_view::npos) return std::nullopt;
    // Cuts at the first unit after the label; what follows it on the line is not looked at.
    rest = rest.substr(0, unit);
  }
  const auto field = words(rest);
  // No word means the value is missing, and two or more mean that something else stands in the
  // field; neither is guessed at.
  if (field.size() != 1) return std::nullopt;
  // An integer answer has to be printed as one: "2.0" fails here, though number() would take it.
  if (whole && !whole_number(field.front())) return std::nullopt;
  return number(field.front());
}

// Goes through the answers in table order and stops at the first that fails, so a report with
// several faults names the earliest answer. Only lines above `header` are searched.
std::optional<ReportProblem> read_inputs(const Lines& lines, std::size_t header,
                                         DesignInputs& inputs, MaterialCodes codes) {
  for (std::size_t k = 0; k < kAnswerLines.size(); ++k) {
    const AnswerLine& answer = kAnswerLines[k];
    // The problem carries this name as a view of the name tables, not of the report, so it stays
    // valid after the report's bytes are gone.
    const std::string_view name = answer.spelled.empty() ? kAnswerNames[k].name : answer.spelled;
    const auto at = find_line_starting(lines, header, answer.line_start);
    if (!at) return ReportProblem{ReportFault::NoInput, 0, 0, name};
    auto field = answer_field(lines[*at], answer, kAnswerNames[k].kind == AnswerKind::Integer);
    if (!field) return ReportProblem{ReportFault::MalformedValues, line_number(*at), 0, name};
    // The code is looked up only for MaterialCodes::Listed; with Any, a number that is no listed
    // material is kept as it is.
    if (answer.field == &DesignInputs::PARMAT && codes == MaterialCodes::Listed &&
        material_of(static_cast<std::int16_t>(field->value)) == nullptr)
      return ReportProblem{ReportFault::UnknownMaterial, line_number(*at)};
    inputs.*answer.field = std::move(*field);
  }
  return std::nullopt;
}

std::optional<ReportProblem> read_pymax(const Lines& lines, std::size_t header,
                                        DesignValues& design) {
  const std::string_view label = label::kPymaxLine.view();
  const auto at = find_line_starting(lines, header, label);
  if (!at) return ReportProblem{ReportFault::NoPymax};
  // Only the first word after the label has to be a number; further words on the line are ignored.
  const auto after_label = words(lines[*at].substr(label.size()));
  const auto pymax = after_label.empty() ? std::nullopt : number(after_label.front());
  if (!pymax) return ReportProblem{ReportFault::MalformedValues, line_number(*at)};
  design.PYMAX = *pymax;
  return std::nullopt;
}

// The line after the margins heading: NY, GRES, DPP, SMAXMAX, ETA.
std::optional<ReportProblem> read_margins(const Lines& lines, std::size_t header,
                                          DesignValues& design) {
  const auto columns = find_line(lines, header, label::kMarginsColumns.view());
  // The value line must also lie above the table. With the heading directly before the header,
  // *columns + 1 equals `header`, and the header itself would be taken for the values.
  if (!columns || *columns + 1 >= header) return ReportProblem{ReportFault::NoMargins};
  const std::size_t at = *columns + 1;
  const auto values = numbers(lines[at]);
  if (!values || values->size() != 5)
    return ReportProblem{ReportFault::MalformedValues, line_number(at)};
  // The third number, DPP, must be present and readable for the count of five to hold, but it is
  // not kept: index 2 is skipped.
  design.NY = (*values)[0];
  design.GRES = (*values)[1];
  design.SMAXMAX = (*values)[3];
  design.ETA = (*values)[4];
  return std::nullopt;
}

// A row: the point number I and eight numbers.
std::optional<PointRow> point_row(std::string_view line, int I) {
  const auto row_words = words(line);
  // An empty optional differs from every I, so a first word that is not a whole number fails the
  // same test as a wrong point number.
  if (row_words.size() != 9 || whole_number(row_words[0]) != I) return std::nullopt;
  std::array<double, 8> v{};
  for (std::size_t k = 0; k < v.size(); ++k) {
    const auto value = number(row_words[k + 1]);
    if (!value) return std::nullopt;
    v[k] = value->value;
  }
  // The values go in by position, so the order of PointRow's fields has to be that of the printed
  // columns.
  return PointRow{I, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

// The rows follow the header after blank lines (the report writes one).
std::optional<ReportProblem> read_point_table(const Lines& lines, std::size_t header,
                                              std::array<PointRow, KT>& points) {
  // Blank lines are skipped only here. One between two rows is a malformed row, and lines after
  // the last row are not read.
  std::size_t at = header + 1;
  while (at < lines.size() && is_blank(lines[at])) ++at;
  for (int I = 1; I <= KT; ++I, ++at) {
    if (at >= lines.size()) return ReportProblem{ReportFault::ShortTable, 0, I - 1};
    const auto row = point_row(lines[at], I);
    if (!row) return ReportProblem{ReportFault::MalformedRow, line_number(at), I};
    points[I - 1] = *row;
  }
  return std::nullopt;
}

}  // namespace

// Each fault has its own case and there is no default; the return after the switch serves a value
// outside the enumeration. `row` means the expected point for MalformedRow but the rows read for
// ShortTable.
std::string describe(const ReportProblem& problem) {
  switch (problem.fault) {
    case ReportFault::Empty:
      return "the report is empty: no point table";
    case ReportFault::FoldOver:
      return "no point table: the run ended in fold-over (the report holds only the warning "
             "and the credit lines)";
    case ReportFault::CreditsOnly:
      return "no point table: the report holds only the credit lines";
    case ReportFault::NoPointTable:
      return "no point table in the report";
    case ReportFault::NoInput:
      return "no line of the answer " + std::string(problem.answer) + "= above the point table";
    case ReportFault::UnknownMaterial:
      return "the material code parmat= names none of the materials 1 to " +
             std::to_string(kMaterials.size());
    case ReportFault::NotCp866:
      return "the report is not in code page 866: it is UTF-8 with a character that no report "
             "of vimtak holds";
    case ReportFault::NoPymax:
      return "no design load line (Pymax=) above the point table";
    case ReportFault::NoMargins:
      return "no line of load factor, spring mass, stress and margin above the point table";
    case ReportFault::MalformedValues:
      // `answer` is set when read_inputs found the fault and empty when read_pymax or read_margins
      // did.
      if (!problem.answer.empty())
        return "malformed line of the answer " + std::string(problem.answer) + "=";
      return "malformed line of design values";
    case ReportFault::MalformedRow:
      return "malformed point-table row: point " + std::to_string(problem.row) +
             " and eight numbers expected";
    case ReportFault::ShortTable:
      return "the report ends after " + std::to_string(problem.row) + " of the " +
             std::to_string(KT) + " point-table rows";
  }
  return "unreadable report";
}

ReportReading read_report(std::string_view bytes, MaterialCodes codes) {
  // Holds the converted bytes until the reading is done, since the lines below are views into
  // them.
  const auto cp866 = report_in_cp866(bytes);
  if (const auto* foreign = std::get_if<ForeignCharacter>(&cp866))
    return ReportProblem{ReportFault::NotCp866, foreign->line};
  return read_cp866_report(std::get<std::string>(cp866), codes);
}

ReportReading read_cp866_report(std::string_view bytes, MaterialCodes codes) {
  const Lines lines = split_lines(bytes);
  // The header is sought first because the other searches need its index; without it the file is
  // only classified by what else it holds.
  const auto header = find_line(lines, lines.size(), label::kTableHeader.view());
  if (!header) return ReportProblem{fault_without_table(lines)};
  LegReport report;
  // Searches the whole file, below the table too, and does not stop the reading: a report can have
  // both the warning and its rows.
  report.warning = has_warning(lines);
  // This order decides which fault is told when there are several: answers, design load, margins,
  // then rows.
  if (auto problem = read_inputs(lines, *header, report.inputs, codes)) return *problem;
  if (auto problem = read_pymax(lines, *header, report.design)) return *problem;
  if (auto problem = read_margins(lines, *header, report.design)) return *problem;
  if (auto problem = read_point_table(lines, *header, report.points)) return *problem;
  return report;
}

}  // namespace vimtak::plot
