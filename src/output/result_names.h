// The results of a design as the report gives them, named once for every tool.
//
// The sweep's result columns and the check's JSON keys describe the method's results
// (the energies, the axle's displacements, the spring's mass and stress, the margin)
// in the words and units of this table, so that a quantity cannot mean one thing in
// one tool and another in the next. A tool whose own quantity differs (the sweep's
// design load, which after a fold-over is the load that folded the spring) describes
// it itself. The names are the record's names in lower case; the units are the
// report's.
#pragma once

#include <array>
#include <string_view>

namespace vimtak {

struct ResultName {
  std::string_view name;     // "dely"
  std::string_view unit;     // "mm"; empty for a count or a ratio
  std::string_view meaning;  // "vertical displacement of the wheel axle"
};

inline constexpr std::array<ResultName, 15> kResultNames{{
    {"ks", "", "last trial of the search (151: no load accepted)"},
    {"vy", "m/s", "vertical landing speed"},
    {"wpos", "N·m", "normative landing energy"},
    {"wst", "N·m", "energy absorbed by the two main legs"},
    {"aress", "N·m", "energy absorbed by the spring of one leg"},
    {"apnev", "N·m", "energy absorbed by the tyre of one leg"},
    {"ny", "", "load factor"},
    {"dely", "mm", "vertical displacement of the wheel axle"},
    {"delx", "mm", "horizontal displacement of the wheel axle"},
    {"delyr", "mm", "vertical displacement of the spring's wheel end"},
    {"delxr", "mm", "horizontal displacement of the spring's wheel end"},
    {"dpp", "mm", "tyre deflection"},
    {"gres", "kg", "mass of the spring (0 when not converged)"},
    {"smaxmax", "kg/mm²", "largest normal stress in the spring"},
    {"eta", "", "strength margin (0 in the maximum-work case and when not converged)"},
}};

// The result called `name`, at compile time: a name that the table lacks does not
// compile.
consteval const ResultName& result_named(std::string_view name) {
  for (const ResultName& result : kResultNames)
    if (result.name == name) return result;
  throw "a result that kResultNames does not name";
}

}  // namespace vimtak
