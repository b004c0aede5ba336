// The texts of the input dialog as the user sees them, in code page 866, and the
// console output of the dialog step by step. The literals below are UTF-8; several
// words mix Latin letters into Cyrillic ones ("Bыбранноe", "давлениe") and are kept
// exactly so.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/cp866_encode.h"

namespace vimtak::testing {

inline const std::string kCrLf = "\r\n";

inline const std::string kLandingCaseLine =
    cp866("Признак посадки, эксплуатационная работа - 1, максимальная - 0");
inline const std::string kLandingCasePrompt = cp866("prpos=");
inline const std::string kWeightPrompt = cp866("Вес самолета в кг Gs=");
inline const std::string kWingAreaPrompt = cp866("Площадь крыла в м2 Skr=");
inline const std::string kTyrePressurePrompt =
    cp866("Bыбранноe давлениe в пневматике, kg/cm2   po=");
inline const std::string kMaterialLine =
    cp866("Признак материала рессоры шасси  1-титановый 2-алюминиевый сплавы 3-сталь");
inline const std::string kMaterialPrompt =
    cp866("4-углепластик  5- стеклопластик  6-базальтопластик   parmat=");
inline const std::string kRootThicknessPrompt =
    cp866("Начальная толщина рессоры у заделки на фюзеляже, мм deln =");
inline const std::string kEndThicknessPrompt =
    cp866("Конечная толщина рессоры у узла крепления колеса, мм  delk=");
inline const std::string kRootWidthPrompt =
    cp866("Начальная ширина рессоры у заделки на фюзеляже, мм bn =");
inline const std::string kEndWidthPrompt =
    cp866("Конечная ширина рессоры у узла крепления колеса, мм bk =");

// What the dialog writes, in order, cut where it next waits for an answer; piece 5,
// the line of two spaces after the material answer, is followed by the set-up of the
// material, the landing and the wheel axle.
//   0 landing case   1 weight   2 wing area   3 tyre pressure   4 material
//   5 the two-space line after the material answer (then the set-up after it)
//   6 root thickness   7 end thickness   8 root width   9 end width
inline std::vector<std::string> dialog_pieces() {
  return {kLandingCaseLine + kCrLf + kLandingCasePrompt,
          kWeightPrompt,
          kWingAreaPrompt,
          kTyrePressurePrompt,
          kMaterialLine + kCrLf + kMaterialPrompt,
          "  " + kCrLf,
          kRootThicknessPrompt,
          kEndThicknessPrompt,
          kRootWidthPrompt,
          kEndWidthPrompt};
}

// The first `count` pieces, joined.
inline std::string dialog_output(std::size_t count) {
  const std::vector<std::string> pieces = dialog_pieces();
  std::string out;
  for (std::size_t k = 0; k < count && k < pieces.size(); ++k)
    out += pieces[k];
  return out;
}

inline constexpr std::size_t kWholeDialog = 10;

}  // namespace vimtak::testing
