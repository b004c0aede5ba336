/*
 * Writes one drop report as a text table, a JSON document or a CSV history, and builds two
 * Markdown tables that describe the JSON keys and the CSV columns. The simulation's forces are in
 * newtons and its lengths in metres, and the writers convert them to kg and mm on the way out.
 * Figures holds derived numbers, worked out by figures_of so that table and JSON agree. Table,
 * JSON and CSV need a report whose drop is present; table and JSON also need its balance.
 */
#include "drop/drop_output.h"

#include <cstdio>

#include "core/shortest_text.h"
#include "input/answer_names.h"
#include "input/design_overrides.h"
#include "tool/json_text.h"

namespace vimtak::drop {
namespace {

// For forces in newtons only; Figures::peak_kg and the method's load are already in kg and must
// not pass through here.
std::string kg(double newtons) {
  return fixed_text(newtons / kGravity, 1) + " kg";
}

std::string mm(double metres) {
  return fixed_text(metres * 1000, 1) + " mm";
}

std::string seconds(double t) {
  return fixed_text(t, 4) + " s";
}

// Signed difference in per cent: 1100 against 1000 gives (1.1 - 1) × 100, printed as +10.00 %.
// Both values need the same unit, and the reference must not be 0.
std::string percent_of(double value, double reference) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f %%", (value / reference - 1) * 100);
  return text;
}

std::string line(std::string_view label, const std::string& value) {
  std::string out = "  " + std::string(label);
  // Values start after 30 bytes, the two leading blanks included: "drop height" takes 13 and gets
  // 17 blanks. A label of 28 bytes or more would touch its value.
  if (out.size() < 30) out.resize(30, ' ');
  return out + value + "\n";
}

const char* curve_name(CurveKind curve) {
  return curve == CurveKind::Exact ? "exact" : "method";
}

// Two names are enough, because drop_design turns DropEnd::Failed and DropEnd::LeavesTable into a
// failure and passes no drop on.
const char* end_name(DropEnd end) {
  return end == DropEnd::StaysDown ? "stays-down" : "lift-off";
}

// The drop's quantities that the table and the document share.
struct Figures {
  double peak_kg, nj, n, effective_mass, nj_effective;
};

Figures figures_of(const DropReport& report) {
  const DesignDrop& d = report.drop;
  const DropResult& r = *d.drop;
  Figures f;
  f.peak_kg = r.peak.ground_force / kGravity;
  // A peak of 1350 kg on a share of 450 kg gives nj = 3; a lift of 2/3 then makes n = 3.667.
  f.nj = f.peak_kg / d.setting.mass;
  f.n = f.nj + d.setting.lift;
  f.effective_mass =
      effective_mass(d.setting.mass, d.height_mm, r.deepest.travel * 1000, d.setting.lift);
  f.nj_effective = f.peak_kg / f.effective_mass;
  return f;
}

}  // namespace

std::string drop_table(const DropReport& report) {
  const DesignDrop& d = report.drop;
  const DropResult& r = *d.drop;
  const DropSetting& s = d.setting;
  const Figures f = figures_of(report);
  const double inches = d.height_mm / 25.4;
  std::string out = "Drop test of one leg: " + std::string(name_of(report.choices.drop_case)) +
                    " case, the " + curve_name(report.choices.curve) + " spring curve\n";
  out += line("drop height", fixed_text(d.height_mm, 1) + " mm (" + fixed_text(inches, 2) +
                                 " in; the rule's limit drop " + fixed_text(d.limit_height_mm, 1) +
                                 " mm)");
  out += line("impact velocity", fixed_text(s.impact_velocity, 3) + " m/s");
  out += line("lift", fixed_text(s.lift, 3) + " of the weight");
  out += line("leg's share of the mass", fixed_text(s.mass, 1) + " kg, of it the wheel " +
                                             fixed_text(s.wheel_mass, 1) + " kg");
  out += line("damping", "Z = " + fixed_text(s.damping_ratio, 3) +
                             ", c = " + fixed_text(r.damping_coefficient, 1) + " N·s/m");
  out += line("tyre", "bottoms at " + kg(d.spring.tyre.bottoming_force) + " and " +
                          mm(d.spring.tyre.largest_deflection));
  out += "\n";
  out += line("peak ground load", fixed_text(f.peak_kg, 1) + " kg at " + seconds(r.peak.time));
  out += line("load factor nj", fixed_text(f.nj, 3) + " (peak load over the leg's share)");
  out += line("load factor n", fixed_text(f.n, 3) + " = nj + L");
  // The effective mass cancels out: with a peak of 1350 kg, a mass of 450 kg and We = 400 kg, nj
  // over We is 3.375, and 3.375 × 400 / 450 + 2/3 is the same 3.667 as n in the row above.
  out += line("effective mass We",
              fixed_text(f.effective_mass, 1) + " kg, nj " + fixed_text(f.nj_effective, 3) +
                  " over it: n = nj We / m + L = " +
                  fixed_text(f.nj_effective * f.effective_mass / s.mass + s.lift, 3));
  out += line("largest travel", mm(r.deepest.travel) + " at " + seconds(r.deepest.time));
  out += line("at the peak",
              "spring " + mm(r.peak.spring_compression) + ", tyre " + mm(r.peak.tyre_deflection));
  out += line("tyre bottomed", r.bottoming ? "at " + seconds(r.bottoming->time) : "no");
  out += line("largest spring load", kg(r.most_compressed.spring_force));
  out += line("largest stress", fixed_text(r.largest_stress, 1) + " kg/mm², strength sb " +
                                    fixed_text(d.strength, 1) + " kg/mm²");
  // contact_time is read without a test only in this branch, where the wheel has left the ground;
  // drop_json tests it and writes null.
  if (r.end == DropEnd::LiftOff) {
    out += line("contact time", seconds(*r.contact_time) + " (to the lift-off)");
    out +=
        line("rebound velocity", fixed_text(r.rebound_velocity, 3) + " m/s, " +
                                     fixed_text(r.rebound_velocity / s.impact_velocity * 100, 1) +
                                     " % of the impact velocity");
  } else {
    out += line("contact time", "the wheel stays on the ground");
    out += line("rebound velocity", "none");
  }
  // This row and the next appear only for work above 0, while the JSON writes both values even
  // when they are 0.
  if (r.last.damping_work > 0)
    out += line("damper's work", fixed_text(r.last.damping_work, 1) + " J");
  if (r.last.impact_loss > 0)
    out += line("lost on the rim", fixed_text(r.last.impact_loss, 1) + " J (the wheel)");
  out += "\n";
  out += line("energy balance load", kg(d.balance->force) +
                                         " (static, same curve, velocity and lift), peak " +
                                         percent_of(r.peak.ground_force, d.balance->force));
  // Compared in kg on both sides, where the row above compares newtons with newtons; mixing the
  // two would put the factor kGravity into the percentage.
  out += line("method's design load", fixed_text(report.method_design_load, 1) +
                                          " kg (vimtak), peak " +
                                          percent_of(f.peak_kg, report.method_design_load));
  return out;
}

std::string drop_json(const DropReport& report) {
  using tool::JsonObject;
  const DesignDrop& d = report.drop;
  const DropResult& r = *d.drop;
  const DropSetting& s = d.setting;
  const Figures f = figures_of(report);

  JsonObject design;
  for (const AnswerName& answer : kAnswerNames)
    design.add(answer.name, answer_value(report.inputs.answers, answer));
  // Only the overrides that were given are written, so a reader of the document has to expect
  // missing keys.
  for (const OverrideInput& input : kOverrideInputs)
    if (const std::optional<double>& value = report.inputs.overrides.*input.value)
      design.add(input.name, *value);

  JsonObject drop;
  // Texts handed to `add` are JSON already: words need json_string around them, while null and
  // nested objects go in as they are.
  drop.add("case", tool::json_string(name_of(report.choices.drop_case)));
  drop.add("curve", tool::json_string(curve_name(report.choices.curve)));
  drop.add("limit_height", d.limit_height_mm);
  drop.add("height", d.height_mm);
  drop.add("impact_velocity", s.impact_velocity);
  drop.add("lift", s.lift);
  drop.add("mass", s.mass);
  drop.add("wheel_mass", s.wheel_mass);
  drop.add("damping_ratio", s.damping_ratio);
  drop.add("damping_coefficient", r.damping_coefficient);
  drop.add("end", tool::json_string(end_name(r.end)));
  drop.add("peak_load", f.peak_kg);
  drop.add("nj", f.nj);
  drop.add("n", f.n);
  drop.add("effective_mass", f.effective_mass);
  drop.add("nj_effective", f.nj_effective);
  drop.add("time_to_peak", r.peak.time);
  drop.add("contact_time", r.contact_time ? tool::json_number(*r.contact_time) : "null");
  drop.add("rebound_velocity", r.rebound_velocity);
  // This is the deepest point of the drop, but the next two values are read at the load's peak, so
  // they need not add up to it.
  drop.add("travel", r.deepest.travel * 1000);
  drop.add("spring_deflection", r.peak.spring_compression * 1000);
  drop.add("tyre_deflection", r.peak.tyre_deflection * 1000);
  drop.add("tyre_bottomed", tool::json_boolean(r.bottoming.has_value()));
  drop.add("bottoming_time", r.bottoming ? tool::json_number(r.bottoming->time) : "null");
  drop.add("largest_spring_load", r.most_compressed.spring_force / kGravity);
  drop.add("largest_stress", r.largest_stress);
  drop.add("strength", d.strength);
  drop.add("energy_balance_load", d.balance->force / kGravity);
  drop.add("damping_energy", r.last.damping_work);
  drop.add("wheel_impact_energy", r.last.impact_loss);
  drop.add("method_design_load", report.method_design_load);

  JsonObject document;
  document.add("design", design.text());
  document.add("drop", drop.text());
  return document.text() + "\n";
}

std::string drop_csv(const DropReport& report) {
  std::string out;
  // Names come from kHistoryColumns and values from `row` below, matched only by position: a new
  // column has to enter both at the same place.
  for (const HistoryColumn& column : kHistoryColumns)
    out += (out.empty() ? "" : ",") + std::string(column.name);
  out += "\n";
  for (const DropInstant& p : report.drop.drop->history) {
    const double row[] = {
        p.time,         p.travel * 1000,  p.spring_compression * 1000, p.tyre_deflection * 1000,
        p.velocity,     p.wheel_velocity, p.ground_force / kGravity,   p.spring_force / kGravity,
        p.damping_work, p.impact_loss};
    std::string text;
    for (const double value : row) text += (text.empty() ? "" : ",") + shortest_text(value);
    out += text + "\n";
  }
  return out;
}

// Builds Markdown from kDropKeys, a list separate from the `add` calls in drop_json, so a new key
// has to be entered in both. An empty unit shows as a dash.
std::string drop_key_table() {
  std::string out = "| key | unit | meaning |\n|---|---|---|\n";
  for (const DropKey& k : kDropKeys)
    out += "| `" + std::string(k.key) + "` | " + (k.unit.empty() ? "—" : std::string(k.unit)) +
           " | " + std::string(k.meaning) + " |\n";
  return out;
}

// Reads the same list as the first line of drop_csv, so the column names in both agree.
std::string history_column_table() {
  std::string out = "| column | meaning |\n|---|---|\n";
  for (const HistoryColumn& c : kHistoryColumns)
    out += "| `" + std::string(c.name) + "` | " +
           (c.meaning.empty() ? "—" : std::string(c.meaning)) + " |\n";
  return out;
}

}  // namespace vimtak::drop
