#include "output/summary.h"

#include "core/texts.h"
#include "output/number_field.h"

namespace vimtak {
namespace {

void energy_block(const CALCSTATE& s, Console& console) {
  console.line(text::kSumEnergyHeading.view());
  console.line(text::kSumEnergyColumns.view());
  LineBuffer values;
  values.spaces(1);
  real_field(values, s.WPOS, 5, 0).spaces(7);
  real_field(values, s.WST, 5, 0).spaces(13);
  real_field(values, s.ARESS, 5, 0).spaces(9);
  real_field(values, s.APNEV, 6, 0);
  console.line(values);
  console.line("");
}

void load_block(const CALCSTATE& s, Console& console) {
  console.line(text::kSumLoadHeading.view());
  console.line(text::kSumLoadColumns.view());
  LineBuffer values;
  values << text::kSumPymax.view();
  real_field(values, s.PYMAX, 5, 0) << text::kSumVy.view();
  real_field(values, s.VY, 4, 2).spaces(9);
  real_field(values, s.DELYR, 5, 0).spaces(1);
  real_field(values, s.DELXR, 5, 0).spaces(7);
  real_field(values, s.DELY, 5, 0).spaces(1);
  real_field(values, s.DELX, 5, 0);
  console.line(values);
}

void margins_block(const CALCSTATE& s, Console& console) {
  console.line(text::kSumMarginsHeading.view());
  console.line(text::kSumMarginsColumns.view());
  LineBuffer values;
  values.spaces(3);
  real_field(values, s.NY, 4, 2).spaces(9);
  real_field(values, s.GRES, 5, 2).spaces(7);
  real_field(values, s.DPP, 5, 0).spaces(11);
  real_field(values, s.SMAXMAX, 5, 1).spaces(9);
  real_field(values, s.ETA, 5, 2);
  console.line(values);
  console.line("   ");
}

}  // namespace

void SUMMARY(const CALCSTATE& s, Console& console) {
  energy_block(s, console);
  load_block(s, console);
  margins_block(s, console);
}

}  // namespace vimtak
