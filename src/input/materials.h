// The six spring materials of the dialog's material question.
//
// Code 1 to 6 in the order the question names them, each with its modulus of
// elasticity E (kg/cm2, the unit the model computes in), its density GAM (g/cm3) and
// its ultimate strength SB (kg/mm2). A code outside 1 to 6 names no material; the
// set-up then leaves E, GAM and SB at 0.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/real.h"

namespace vimtak {

struct Material {
  std::int16_t code;
  std::string_view name;  // in English, as the tools name it
  Real E;                 // modulus of elasticity, kg/cm2
  Real GAM;               // density, g/cm3
  Real SB;                // ultimate strength, kg/mm2
};

inline constexpr std::array<Material, 6> kMaterials{{
    {1, "titanium alloy", 1000000.0, 4.5, 110.0},
    {2, "aluminium alloy", 720000.0, 2.8, 54.0},
    {3, "steel", 2100000.0, 7.85, 120.0},
    {4, "carbon-fibre plastic", 1285000.0, 1.7, 138.0},
    {5, "glass-fibre plastic", 290000.0, 1.85, 68.0},
    {6, "basalt-fibre plastic", 500000.0, 1.95, 62.0},
}};

// The material of `code`, or nullptr when the code names none.
constexpr const Material* material_of(std::int16_t code) {
  if (code < 1 || code > static_cast<std::int16_t>(kMaterials.size())) return nullptr;
  return &kMaterials[static_cast<std::size_t>(code - 1)];
}

// The safety factor F of the strength margin: the margin is the ultimate strength
// over F times the largest stress, so SB / F is the allowable stress.
inline constexpr double kSafetyFactor = 1.5;

}  // namespace vimtak
