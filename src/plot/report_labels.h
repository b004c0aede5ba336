// The lines of a report file by which the plotter finds what it draws: the report's
// own texts, in code page 866 as `vimtak` writes them.
//
// The reader compares report lines with these bytes exactly (leading spaces
// included); the credit lines and the warning are compared with their leading
// spaces removed, since only their words tell them apart from other lines.
#pragma once

#include <string_view>

#include "core/texts.h"

namespace vimtak::plot::label {

namespace detail {
constexpr std::string_view words_of(std::string_view line) {
  return line.substr(line.find_first_not_of(' '));
}
}  // namespace detail

// Lines 5 to 16 of the body: the nine answers, each after its label. The wing area
// stands on the weight's line, after the text that follows the weight.
inline constexpr const auto& kLandingCase = text::kRepLandingCase;
inline constexpr const auto& kWeight = text::kRepWeight;
inline constexpr const auto& kWingArea = text::kRepWingArea;
inline constexpr const auto& kWingAreaUnit = text::kRepWingAreaUnit;
inline constexpr const auto& kTyrePressure = text::kRepTyrePressure;
inline constexpr const auto& kTyrePressureUnit = text::kRepTyrePressureUnit;
inline constexpr const auto& kMaterial2 = text::kRepMaterial2;
inline constexpr const auto& kRootThickness = text::kRepRootThickness;
inline constexpr const auto& kEndThickness = text::kRepEndThickness;
inline constexpr const auto& kRootWidth = text::kRepRootWidth;
inline constexpr const auto& kEndWidth = text::kRepEndWidth;
inline constexpr const auto& kMm = text::kRepMm;

// Line 19 of the body: the design wheel load follows this text.
inline constexpr const auto& kPymaxLine = text::kRepPymaxLine;
// The second heading line of the margins block; the line after it holds NY, GRES,
// DPP, SMAXMAX and ETA.
inline constexpr const auto& kMarginsColumns = text::kRepMarginsColumns;
// The point-table header; a line of one space and the twelve rows follow it.
inline constexpr const auto& kTableHeader = text::kRepTableHeader;

// The warning, written before the credits when the spring folded over, and inside
// the body when the design-load search gave up.
inline constexpr const auto& kWarning = text::kWarning;
inline constexpr std::string_view kCredit1 = detail::words_of(text::kCredit1.view());
inline constexpr std::string_view kCredit2 = detail::words_of(text::kCredit2.view());
inline constexpr std::string_view kCredit3 = detail::words_of(text::kCredit3.view());

}  // namespace vimtak::plot::label
