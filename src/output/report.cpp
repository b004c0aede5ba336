#include "output/report.h"

#include "core/texts.h"
#include "output/number_field.h"

namespace vimtak {
namespace {

constexpr std::string_view kSeparator = "  ";

void title(ReportFile& OUT) {
  OUT.line(text::kRepTitle1.view());
  OUT.line(text::kRepTitle2.view());
  OUT.line(text::kRepTitle3.view());
  OUT.line(kSeparator);
}

void inputs(const CALCSTATE& s, ReportFile& OUT) {
  LineBuffer line;
  OUT.line(integer_field(line << text::kRepLandingCase.view(), s.PRPOS, 2));
  line.clear();
  real_field(line << text::kRepWeight.view(), s.GS, 4, 0) << text::kRepWingArea.view();
  OUT.line(real_field(line, s.SKR, 4, 1) << text::kRepWingAreaUnit.view());
  line.clear();
  OUT.line(real_field(line << text::kRepTyrePressure.view(), s.PO, 4, 2)
           << text::kRepTyrePressureUnit.view());
  OUT.line(kSeparator);
  OUT.line(text::kRepMaterial1.view());
  line.clear();
  OUT.line(integer_field(line << text::kRepMaterial2.view(), s.PARMAT, 2));
  OUT.line(kSeparator);
  line.clear();
  OUT.line(real_field(line << text::kRepRootThickness.view(), s.DELN, 3, 0) << text::kRepMm.view());
  line.clear();
  OUT.line(real_field(line << text::kRepEndThickness.view(), s.DELK, 3, 0) << text::kRepMm.view());
  OUT.line(kSeparator);
  line.clear();
  OUT.line(real_field(line << text::kRepRootWidth.view(), s.BN, 3, 0) << text::kRepMm.view());
  line.clear();
  OUT.line(real_field(line << text::kRepEndWidth.view(), s.BK, 3, 0) << text::kRepMm.view());
  OUT.line(kSeparator);
}

void design_load(const CALCSTATE& s, ReportFile& OUT) {
  if (s.KS >= 150) OUT.line(text::kWarning.view());
  OUT.line(kSeparator);
  LineBuffer line;
  OUT.line(real_field(line << text::kRepPymaxLine.view(), s.PYMAX, 5, 0) << text::kRepKg.view());
  OUT.line(kSeparator);
  OUT.line(kSeparator);
}

void energy_block(const CALCSTATE& s, ReportFile& OUT) {
  OUT.line(text::kRepEnergyHeading.view());
  OUT.line(text::kRepEnergyColumns.view());
  LineBuffer values;
  values.spaces(5);
  real_field(values, s.WPOS, 5, 0).spaces(8);
  real_field(values, s.WST, 5, 0).spaces(12);
  real_field(values, s.ARESS, 5, 0).spaces(9);
  OUT.line(real_field(values, s.APNEV, 6, 0));
  OUT.line(kSeparator);
}

void load_block(const CALCSTATE& s, ReportFile& OUT) {
  OUT.line(text::kRepLoadHeading.view());
  OUT.line(text::kRepLoadColumns.view());
  LineBuffer values;
  values << text::kRepPymax.view();
  real_field(values, s.PYMAX, 5, 0) << text::kRepVy.view();
  real_field(values, s.VY, 4, 2).spaces(9);
  real_field(values, s.DELYR, 5, 0).spaces(1);
  real_field(values, s.DELXR, 5, 0).spaces(7);
  real_field(values, s.DELY, 5, 0).spaces(1);
  OUT.line(real_field(values, s.DELX, 4, 0));
  OUT.line(kSeparator);
}

void margins_block(const CALCSTATE& s, ReportFile& OUT) {
  OUT.line(text::kRepMarginsHeading.view());
  OUT.line(text::kRepMarginsColumns.view());
  LineBuffer values;
  values.spaces(5);
  real_field(values, s.NY, 4, 2).spaces(9);
  real_field(values, s.GRES, 5, 2).spaces(8);
  real_field(values, s.DPP, 5, 0).spaces(10);
  real_field(values, s.SMAXMAX, 5, 1).spaces(10);
  OUT.line(real_field(values, s.ETA, 5, 2));
  OUT.line(kSeparator);
  OUT.line(kSeparator);
}

void point_table(CALCSTATE& s, ReportFile& OUT) {
  OUT.line(text::kRepTableNote1.view());
  OUT.line(text::kRepTableNote2.view());
  OUT.line(kSeparator);
  OUT.line(text::kRepTableHeader.view());
  OUT.line(" ");
  for (s.I = 1; s.I <= s.KT; ++s.I) {
    const int i = s.I;
    LineBuffer row;
    integer_field(row, i, 4);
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

void OUT1(CALCSTATE& s, ReportFile& OUT) {
  title(OUT);
  inputs(s, OUT);
  design_load(s, OUT);
  energy_block(s, OUT);
  load_block(s, OUT);
  margins_block(s, OUT);
  point_table(s, OUT);
}

void write_warning_line(ReportFile& OUT) {
  OUT.line(text::kWarning.view());
}

void write_credit_lines(ReportFile& OUT) {
  OUT.line(text::kCredit1.view());
  OUT.line(text::kCredit2.view());
  OUT.line(text::kCredit3.view());
}

}  // namespace vimtak
