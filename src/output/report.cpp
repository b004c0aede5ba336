/*
 * Writes the report body as a fixed sequence of lines to a ReportSink. The value lines are data:
 * each constexpr list of ValuePiece pairs a text or a run of spaces with a pointer to a member of
 * CALCSTATE, and value_line formats the record's current values from it. OUT1 calls the section
 * functions in page order, so moving a call moves its block in the report. The point table takes
 * the record by non-const reference because it counts its rows in it.
 */
#include "output/report.h"

#include "core/texts.h"
#include "output/number_field.h"
#include "output/value_line.h"

namespace vimtak {
namespace {

using C = CALCSTATE;

// A separator is a line of two spaces, not an empty line, which matters to a reader that compares
// the report byte for byte.
constexpr std::string_view kSeparator = "  ";

constexpr ValuePiece kWeightAndArea[] = {
    {text::kRepWeight.view(), &C::GS, 4, 0},
    {text::kRepWingArea.view(), &C::SKR, 4, 1},
};
constexpr ValuePiece kTyrePressure[] = {{text::kRepTyrePressure.view(), &C::PO, 4, 2}};
constexpr ValuePiece kRootThickness[] = {{text::kRepRootThickness.view(), &C::DELN, 3, 0}};
constexpr ValuePiece kEndThickness[] = {{text::kRepEndThickness.view(), &C::DELK, 3, 0}};
constexpr ValuePiece kRootWidth[] = {{text::kRepRootWidth.view(), &C::BN, 3, 0}};
constexpr ValuePiece kEndWidth[] = {{text::kRepEndWidth.view(), &C::BK, 3, 0}};
constexpr ValuePiece kDesignLoad[] = {{text::kRepPymaxLine.view(), &C::PYMAX, 5, 0}};

constexpr ValuePiece kEnergyValues[] = {
    {spaces(5), &C::WPOS, 5, 0},
    {spaces(8), &C::WST, 5, 0},
    {spaces(12), &C::ARESS, 5, 0},
    {spaces(9), &C::APNEV, 6, 0},
};

// DELX has a minimum width of 4 where its neighbour DELY has 5. A longer value is still printed
// whole and only lengthens the line.
constexpr ValuePiece kLoadValues[] = {
    {text::kRepPymax.view(), &C::PYMAX, 5, 0},
    {text::kRepVy.view(), &C::VY, 4, 2},
    {spaces(9), &C::DELYR, 5, 0},
    {spaces(1), &C::DELXR, 5, 0},
    {spaces(7), &C::DELY, 5, 0},
    {spaces(1), &C::DELX, 4, 0},
};

constexpr ValuePiece kMarginValues[] = {
    {spaces(5), &C::NY, 4, 2},       {spaces(9), &C::GRES, 5, 2}, {spaces(8), &C::DPP, 5, 0},
    {spaces(10), &C::SMAXMAX, 5, 1}, {spaces(10), &C::ETA, 5, 2},
};

// The code takes at least two characters, so 5 follows the label as " 5" and 12 as "12".
LineBuffer code_line(std::string_view label, std::int16_t code) {
  LineBuffer line;
  line << label;
  return integer_field(line, code, 2);
}

void title(ReportSink& OUT) {
  OUT.line(text::kRepTitle1.view());
  OUT.line(text::kRepTitle2.view());
  OUT.line(text::kRepTitle3.view());
  OUT.line(kSeparator);
}

void inputs(const CALCSTATE& s, ReportSink& OUT) {
  OUT.line(code_line(text::kRepLandingCase.view(), s.PRPOS));
  OUT.line(value_line(s, kWeightAndArea) << text::kRepWingAreaUnit.view());
  OUT.line(value_line(s, kTyrePressure) << text::kRepTyrePressureUnit.view());
  OUT.line(kSeparator);
  OUT.line(text::kRepMaterial1.view());
  OUT.line(code_line(text::kRepMaterial2.view(), s.PARMAT));
  OUT.line(kSeparator);
  OUT.line(value_line(s, kRootThickness) << text::kRepMm.view());
  OUT.line(value_line(s, kEndThickness) << text::kRepMm.view());
  OUT.line(kSeparator);
  OUT.line(value_line(s, kRootWidth) << text::kRepMm.view());
  OUT.line(value_line(s, kEndWidth) << text::kRepMm.view());
  OUT.line(kSeparator);
}

// The warning comes before the first separator, so a run that reached the trial limit has one more
// line here and everything after it moves down by one.
void design_load(const CALCSTATE& s, ReportSink& OUT) {
  if (s.KS >= kTrialLimit) OUT.line(text::kWarning.view());
  OUT.line(kSeparator);
  OUT.line(value_line(s, kDesignLoad) << text::kRepKg.view());
  OUT.line(kSeparator);
  OUT.line(kSeparator);
}

void results(const CALCSTATE& s, ReportSink& OUT) {
  OUT.line(text::kRepEnergyHeading.view());
  OUT.line(text::kRepEnergyColumns.view());
  OUT.line(value_line(s, kEnergyValues));
  OUT.line(kSeparator);
  OUT.line(text::kRepLoadHeading.view());
  OUT.line(text::kRepLoadColumns.view());
  OUT.line(value_line(s, kLoadValues));
  OUT.line(kSeparator);
  OUT.line(text::kRepMarginsHeading.view());
  OUT.line(text::kRepMarginsColumns.view());
  OUT.line(value_line(s, kMarginValues));
  OUT.line(kSeparator);
  OUT.line(kSeparator);
}

void point_table(CALCSTATE& s, ReportSink& OUT) {
  OUT.line(text::kRepTableNote1.view());
  OUT.line(text::kRepTableNote2.view());
  OUT.line(kSeparator);
  OUT.line(text::kRepTableHeader.view());
  OUT.line(" ");
  // Points are numbered from 1 and the arrays are indexed with that same number. With KT below 1
  // the table has its headings and no rows.
  for (s.I = 1; s.I <= s.KT; ++s.I) {
    const int i = s.I;
    LineBuffer row;
    integer_field(row, i, 4);
    // The order of this list is the order of the columns. A value longer than 7 characters pushes
    // the rest of its row to the right.
    for (const PointArray* column : {&s.X0, &s.Y0, &s.X, &s.Y, &s.DXM, &s.DYM}) {
      real_field(row, (*column)[i], 7, 0);
    }
    real_field(row, s.S[i], 9, 1);
    OUT.line(real_field(row, s.MSMAX[i], 9, 1));
  }
  s.I = s.KT;
  OUT.line(kSeparator);
}

}  // namespace

void OUT1(CALCSTATE& s, ReportSink& OUT) {
  title(OUT);
  inputs(s, OUT);
  design_load(s, OUT);
  results(s, OUT);
  point_table(s, OUT);
}

void write_warning_line(ReportSink& OUT) {
  OUT.line(text::kWarning.view());
}

void write_credit_lines(ReportSink& OUT) {
  OUT.line(text::kCredit1.view());
  OUT.line(text::kCredit2.view());
  OUT.line(text::kCredit3.view());
}

}  // namespace vimtak
