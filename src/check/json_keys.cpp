/*
 * Builds the list of keys of the check's JSON output, each with its group, unit and meaning, and
 * renders that list as a Markdown table. The wording comes from several sources: the design keys
 * from the tables of answers and overrides, shared results from the result names, the rest from
 * text written here with the screen's constants set into it. The list is built once and then
 * shared, and its order is the order of the table's rows.
 */
#include "check/json_keys.h"

#include "check/screen.h"
#include "core/landing_case.h"
#include "core/shortest_text.h"
#include "input/answer_names.h"
#include "input/design_overrides.h"
#include "output/result_names.h"

namespace vimtak::check {
namespace {

// Puts a constant of the screen into a description as text. Because the number is taken from the
// constant itself, a changed limit changes the description with it and no sentence here has to be
// edited.
std::string limit(double value) {
  return shortest_text(value);
}

// The key of a result, named and described as every tool names it (kResultNames).
JsonKey result_key(JsonGroup group, const ResultName& result) {
  // The texts are copied into strings of the key's own, so that descriptions put together at run
  // time and those taken from the tables can be held in the same way.
  return {group, std::string(result.name), std::string(result.unit), std::string(result.meaning)};
}

// Puts the list together in three parts: the document's top-level keys, the design's keys from the
// two input tables, then the remaining groups. A key is identified by its group and name together,
// since names recur: "load" stands under both the method and CalculiX, "solved" under both a
// balance and the exact beam.
std::vector<JsonKey> all_keys() {
  using G = JsonGroup;
  // These are the top-level sections, so they carry no unit; the groups further down describe what
  // stands inside them.
  std::vector<JsonKey> keys = {
      {G::Document, "design", "", "the inputs as read"},
      {G::Document, "method", "", "the method as vimtak computes it"},
      {G::Document, "method_balanced", "", "the energy balance solved on the method's curve"},
      {G::Document, "exact", "", "the exact beam at the method's load"},
      {G::Document, "exact_balanced", "", "the energy balance solved on the exact curve"},
      {G::Document, "calculix", "", "CalculiX's answer at the method's load, with --ccx"},
      {G::Document, "screen", "", "the airworthiness screen on the exact curve"},
      {G::Document, "remarks", "", "the remarks, as sentences"},
  };
  // Taken from the input's own table, so an answer added there gets its row here without a change
  // to this function.
  for (const AnswerName& answer : kAnswerNames)
    keys.push_back({G::Design, std::string(answer.name), std::string(answer.unit),
                    std::string(answer.meaning)});
  // An override is optional, unlike the answers above, and the words added to its meaning tell the
  // reader that the key may be absent.
  for (const OverrideInput& input : kOverrideInputs)
    keys.push_back({G::Design, std::string(input.name), std::string(input.unit),
                    std::string(input.meaning) + ", when given"});
  // A second list, because the design's keys from the loops must stand between the document's and
  // these. A quantity shared with other output is looked up by its result name, so that "dely"
  // reads the same under a column and under CalculiX; entries such as "pymax" and "load" are
  // worded here. A key added to the output needs its entry in this list by hand, under the group
  // of the object that holds it.
  const std::vector<JsonKey> rest = {
      {G::Method, "ending", "", "converged, not-converged or fold-over"},
      result_key(G::Method, result_named("ks")),
      {G::Method, "load", "kg", "wheel load of the last trial, the one its deflections belong to"},
      result_key(G::Method, result_named("vy")),
      result_key(G::Method, result_named("gres")),

      {G::Column, "pymax", "kg", "wheel load of one leg"},
      result_key(G::Column, result_named("dely")),
      result_key(G::Column, result_named("delx")),
      result_key(G::Column, result_named("delyr")),
      result_key(G::Column, result_named("delxr")),
      result_key(G::Column, result_named("dpp")),
      result_key(G::Column, result_named("aress")),
      result_key(G::Column, result_named("apnev")),
      result_key(G::Column, result_named("wst")),
      result_key(G::Column, result_named("wpos")),
      result_key(G::Column, result_named("ny")),
      result_key(G::Column, result_named("smaxmax")),
      result_key(G::Column, result_named("eta")),
      {G::Column, "points", "", "the twelve points, 1 the axle, 12 the root"},

      {G::Point, "i", "", "number of the point"},
      {G::Point, "x0", "mm", "undeformed point, horizontal"},
      {G::Point, "y0", "mm", "undeformed point, vertical"},
      {G::Point, "x", "mm", "deflected point, horizontal"},
      {G::Point, "y", "mm", "deflected point, vertical"},
      {G::Point, "dx", "mm", "horizontal displacement, x − x0"},
      {G::Point, "dy", "mm", "vertical displacement, y − y0"},
      {G::Point, "moment", "N·m",
       "bending moment of the vertical and in-plane loads (0.0981 N·m per kg·cm)"},
      {G::Point, "s", "kg/mm²", "outer-fibre stress of that moment"},
      {G::Point, "smax", "kg/mm²", "largest stress, with the fore-and-aft load's"},

      {G::Balance, "solved", "", "whether the balance has a solution; then a column"},
      {G::Balance, "reason", "",
       "why not: folds-over, below-norm or failed; on the exact curve also the exact solver's "
       "beyond-reach, work-spent or no-convergence, or section-not-positive (a section of the "
       "spring 0 or below: not computed)"},
      {G::Balance, "curve_end", "kg", "the load where the curve folds over, with folds-over"},
      {G::Balance, "unsolved_load", "kg",
       "the load the exact solver gave no shape at (beyond its reach: the first such load "
       "found), with its reasons"},

      {G::Exact, "solved", "", "whether the exact beam has a shape; then a column"},
      {G::Exact, "reason", "",
       "why not: beyond-reach, work-spent or no-convergence, or section-not-positive"},
      {G::Exact, "difference_percent", "%",
       "each quantity of the column against the method's: (exact − method) / size of method; "
       "null when the method's is 0, and for a displacement when either lies at or below the "
       "exact beam's stated accuracy, 1e-9 of the leg's length"},

      {G::Screen, "computed", "",
       "false when the screen is not computed (a section of the spring 0 or below), with "
       "reason; absent otherwise"},
      {G::Screen, "reason", "", "section-not-positive, with computed"},
      {G::Screen, "descent_velocity", "m/s", "the method's descent velocity 0.51 (Mg/S)^¼"},
      {G::Screen, "drop_height", "mm",
       "the rules' limit drop height " + limit(kDropHeightFactor) + " (W/S)^½ in, held within " +
           limit(kLowestDropHeight) + " to " + limit(kHighestDropHeight) + " in"},
      {G::Screen, "clamped_velocity", "m/s",
       "the rules' limit descent velocity (2 g h)^½ of that height"},
      {G::Screen, "velocity_band", "",
       "inside, below or above: the rules' height against " + limit(kLowestDropHeight) + " to " +
           limit(kHighestDropHeight) + " in"},
      {G::Screen, "velocity_met", "", "descent_velocity at least clamped_velocity"},
      {G::Screen, "design_case", "",
       "what design solves: limit (the operational case), or reserve (the maximum-work case, "
       "whose own landing is the reserve: " +
           limit(static_cast<double>(kReserveVelocityFactor)) +
           " × clamped_velocity, lift equal to weight)"},
      {G::Screen, "design", "", "the balance at clamped_velocity, in the design's landing case"},
      {G::Screen, "ground_reaction", "", "ground-reaction factor 2 × load / weight"},
      {G::Screen, "ground_reaction_met", "", "at least " + limit(kLeastGroundReaction)},
      {G::Screen, "inertia_factor", "", "the design balance's load factor"},
      {G::Screen, "inertia_met", "", "at least " + limit(kLeastInertiaFactor)},
      {G::Screen, "reserve", "",
       "the balance at " + limit(static_cast<double>(kReserveVelocityFactor)) +
           " × clamped_velocity, lift equal to weight"},
      {G::Screen, "reserve_stress", "kg/mm²", "largest stress at the reserve's load"},
      {G::Screen, "strength", "kg/mm²", "ultimate strength"},
      {G::Screen, "reserve_met", "", "reserve_stress at most strength"},

      {G::Calculix, "load", "kg", "the wheel load solved"},
      {G::Calculix, "element", "", "the element type, B32R"},
      {G::Calculix, "elements_per_segment", "", "elements in each segment of the spring"},
      result_key(G::Calculix, result_named("dely")),
      result_key(G::Calculix, result_named("delx")),
      result_key(G::Calculix, result_named("delyr")),
      result_key(G::Calculix, result_named("delxr")),
      {G::Calculix, "difference_percent", "%",
       "each of the four against the exact beam's: (CalculiX − exact) / size of exact"},
  };
  // Appended last, which fixes the order of the groups in the table.
  keys.insert(keys.end(), rest.begin(), rest.end());
  return keys;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Building it then, not at start-up, also keeps it independent of the order in which
// other files' objects are initialised.
const std::vector<JsonKey>& json_keys() {
  static const std::vector<JsonKey> keys = all_keys();
  return keys;
}

// The words for the table's first column. Names with an article, such as "a column" or "a
// balance", stand for a shape that can occur under several keys; the others name one particular
// key of the output.
std::string_view group_name(JsonGroup group) {
  switch (group) {
    case JsonGroup::Document:
      return "the document";
    case JsonGroup::Design:
      return "design";
    case JsonGroup::Method:
      return "method";
    case JsonGroup::Column:
      return "a column";
    case JsonGroup::Point:
      return "a point";
    case JsonGroup::Balance:
      return "a balance";
    case JsonGroup::Exact:
      return "exact";
    case JsonGroup::Difference:
      return "difference_percent";
    case JsonGroup::Screen:
      return "screen";
    case JsonGroup::Calculix:
      // Leaves the switch for the return below, so that the function ends in a return on every
      // path. The switch has no default, which lets a compiler warn when a new group has no case
      // here.
      break;
  }
  return "calculix";
}

// Writes one row per key in the list's order, below a fixed heading. The first document key
// becomes: | the document | `design` | — | the inputs as read |.
std::string json_key_table() {
  std::string table = "| in | key | unit | meaning |\n|---|---|---|---|\n";
  for (const JsonKey& k : json_keys()) {
    // The texts go in unescaped, so no name, unit or meaning may hold a vertical bar or a line
    // break: either would break the row. A key without a unit shows a dash in place of an empty
    // cell.
    table += "| " + std::string(group_name(k.group)) + " | `" + k.key + "` | " +
             (k.unit.empty() ? "—" : k.unit) + " | " + k.meaning + " |\n";
  }
  return table;
}

}  // namespace vimtak::check
