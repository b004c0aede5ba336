// The drop's results as text: the readable table, the JSON document and the time
// history as CSV.
//
// The table (English, UTF-8, LF line ends): the case dropped (height, impact velocity,
// lift, mass, damping, tyre), then what the test would show (the peak ground load and
// its time, the load factors in both forms, the travel and its parts, the tyre's
// bottoming, the largest stress against the strength, the contact time and the
// rebound), and the static energy balance and the method's design load beside the peak.
//
// The JSON document is one object with the groups `design` (the nine answers and the
// own leg's inputs given, as vimtak-check writes them) and `drop`, whose keys, units and
// meanings are kDropKeys, in that order; numbers at their shortest round-trip text.
//
// The CSV file: a header line and one line an instant of DropResult::history (evenly in
// time, and every event), the columns kHistoryColumns.
#pragma once

#include <string>
#include <string_view>

#include "check/check_input.h"
#include "drop/design_drop.h"

namespace vimtak::drop {

// A drop with everything the outputs show beside it.
struct DropReport {
  check::CheckInputs inputs;
  DropChoices choices;
  DesignDrop drop;                // with a drop (failure empty)
  double method_design_load = 0;  // vimtak's PYMAX, kg
};

struct DropKey {
  std::string_view key;
  std::string_view unit;  // empty for a ratio, a text or a truth value
  std::string_view meaning;
};

inline constexpr DropKey kDropKeys[] = {
    {"case", "", "limit, reserve or ultimate"},
    {"curve", "", "the spring's curve: exact (the exact beam) or method"},
    {"limit_height", "mm", "the rule's limit drop height: 3.6 (W/S)^½ in, held to 9.2–18.7 in"},
    {"height", "mm", "the height dropped from"},
    {"impact_velocity", "m/s", "(2 g h)^½"},
    {"lift", "", "the wing lift L, of the weight"},
    {"mass", "kg", "the leg's share of the aircraft's mass, gs / 2"},
    {"wheel_mass", "kg", "of the mass, the wheel below the spring"},
    {"damping_ratio", "", "Z of the damper across the spring"},
    {"damping_coefficient", "N·s/m", "c = 2 Z (k m)^½, k the spring's stiffness at no load"},
    {"end", "", "lift-off, or stays-down when the wheel never leaves the ground"},
    {"peak_load", "kg", "the ground reaction at its largest"},
    {"nj", "", "peak_load / mass"},
    {"n", "", "the limit inertia load factor nj + L"},
    {"effective_mass", "kg", "We = m (h + (1 − L) d) / (h + d), d the travel"},
    {"nj_effective", "", "peak_load / We, so that n = nj_effective We / m + L"},
    {"time_to_peak", "s", "from the touchdown to the peak load"},
    {"contact_time", "s", "from the touchdown to the lift-off; null without one"},
    {"rebound_velocity", "m/s", "upwards, of the mass at the lift-off; 0 without one"},
    {"travel", "mm", "the largest travel of the mass, axle and tyre together"},
    {"spring_deflection", "mm", "the axle's rise at the peak load"},
    {"tyre_deflection", "mm", "at the peak load"},
    {"tyre_bottomed", "", "whether the tyre bottomed (its deflection reached DMD)"},
    {"bottoming_time", "s", "when it first bottomed; null when it did not"},
    {"largest_spring_load", "kg", "the spring's own force at its largest"},
    {"largest_stress", "kg/mm²", "the largest stress in the spring, at that force"},
    {"strength", "kg/mm²", "the material's ultimate strength sb"},
    {"energy_balance_load", "kg",
     "the static energy balance at the same velocity and lift on the same curve"},
    {"damping_energy", "J", "the damper's work from the touchdown to the end"},
    {"wheel_impact_energy", "J", "the wheel's energy lost on the rim"},
    {"method_design_load", "kg", "vimtak's design load PYMAX, in the method's own landing case"},
};

struct HistoryColumn {
  std::string_view name;
  std::string_view meaning;
};

inline constexpr HistoryColumn kHistoryColumns[] = {
    {"time_s", "from the touchdown"},
    {"travel_mm", "of the mass"},
    {"spring_deflection_mm", "the axle's rise"},
    {"tyre_deflection_mm", ""},
    {"velocity_m_s", "of the mass, downwards"},
    {"wheel_velocity_m_s", "downwards"},
    {"ground_load_kg", "the ground reaction"},
    {"spring_load_kg", "the spring's own force"},
    {"damping_energy_j", "the damper's work so far"},
    {"wheel_impact_energy_j", "lost on the rim so far"},
};

std::string drop_table(const DropReport& report);
std::string drop_json(const DropReport& report);
std::string drop_csv(const DropReport& report);

// README's tables of the JSON keys and of the CSV columns.
std::string drop_key_table();
std::string history_column_table();

}  // namespace vimtak::drop
