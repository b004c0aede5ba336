/*
 * Prints the result blocks to the console from constexpr lists of ValuePiece, which value_line
 * turns into text. The lists resemble the report's but have their own spacing, so a change of
 * layout in one output does not reach the other.
 */
#include "output/summary.h"

#include "core/texts.h"
#include "output/value_line.h"

namespace vimtak {
namespace {

using C = CALCSTATE;

constexpr ValuePiece kEnergyValues[] = {
    {spaces(1), &C::WPOS, 5, 0},
    {spaces(7), &C::WST, 5, 0},
    {spaces(13), &C::ARESS, 5, 0},
    {spaces(9), &C::APNEV, 6, 0},
};

constexpr ValuePiece kLoadValues[] = {
    {text::kSumPymax.view(), &C::PYMAX, 5, 0},
    {text::kSumVy.view(), &C::VY, 4, 2},
    {spaces(9), &C::DELYR, 5, 0},
    {spaces(1), &C::DELXR, 5, 0},
    {spaces(7), &C::DELY, 5, 0},
    {spaces(1), &C::DELX, 5, 0},
};

constexpr ValuePiece kMarginValues[] = {
    {spaces(3), &C::NY, 4, 2},       {spaces(9), &C::GRES, 5, 2}, {spaces(7), &C::DPP, 5, 0},
    {spaces(11), &C::SMAXMAX, 5, 1}, {spaces(9), &C::ETA, 5, 2},
};

}  // namespace

void SUMMARY(const CALCSTATE& s, Console& console) {
  console.line(text::kSumEnergyHeading.view());
  console.line(text::kSumEnergyColumns.view());
  console.line(value_line(s, kEnergyValues));
  // This line is empty while the closing one holds three spaces, and no blank line separates the
  // second block from the third.
  console.line("");
  console.line(text::kSumLoadHeading.view());
  console.line(text::kSumLoadColumns.view());
  console.line(value_line(s, kLoadValues));
  console.line(text::kSumMarginsHeading.view());
  console.line(text::kSumMarginsColumns.view());
  console.line(value_line(s, kMarginValues));
  console.line("   ");
}

}  // namespace vimtak
