/*
 * Turns a finished CheckReport into two texts, a table for people and a JSON document for
 * programs; it solves nothing itself. Both begin with columns_of, which gathers the states in
 * report units and leaves a column empty where there is no result; an empty column later becomes
 * "-" in the table, and a failed solution becomes a reason key in the JSON. The list in
 * load_quantities supplies rows and keys to both, so a quantity is described in one place. Balance
 * results pass through balanced_state, balance_failure_text or balance_json, which touch the state
 * only after the end was found to be Solved.
 */
#include "check/check_output.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "core/landing_case.h"
#include "core/run_error.h"
#include "core/shortest_text.h"
#include "input/answer_names.h"
#include "tool/json_text.h"

namespace vimtak::check {
namespace {

// N·m per kg·cm, as the method turns its spring work into N·m.
constexpr double kNewtonMetresPerKgCm = 0.0981;

// Why the exact part of a check is not computed (CheckReport::not_computed), in the
// table's lines and as the JSON's reason.
constexpr const char* kNotComputedText = "a section of the spring is 0 or below";
// The exact, exact_balanced and screen groups all carry this one key, so a program reading the
// JSON needs a single test for the case. It is part of the output format.
constexpr const char* kNotComputedKey = "section-not-positive";

// One row of the table and one key of the JSON. The key also serves as the identifier that picks
// special treatment (is_displacement, calculix_value, the pymax rows, the key lists of the balance
// table and the CalculiX group), so renaming one means changing those comparisons too.
struct Quantity {
  const char* key;    // JSON key
  const char* label;  // table label, unit included
  // Rounds the table's cells only; the JSON passes the unrounded double to its writer.
  int decimals;
  std::function<double(const CALCSTATE&)> of;  // from a record in report units
};

// Built at the first call and kept, so a reference to it stays valid. The order here is the row
// order of the first table and the key order of the JSON states; the energy balance table picks
// its rows by key in an order of its own.
const std::vector<Quantity>& load_quantities() {
  static const std::vector<Quantity> q = {
      {"pymax", "wheel load of one leg, kg", 1, [](const CALCSTATE& s) { return s.PYMAX.value(); }},
      {"dely", "axle vertical displacement, mm", 2,
       [](const CALCSTATE& s) { return s.DELY.value(); }},
      {"delx", "axle horizontal displacement, mm", 2,
       [](const CALCSTATE& s) { return s.DELX.value(); }},
      {"delyr", "spring end vertical displacement, mm", 2,
       [](const CALCSTATE& s) { return s.DELYR.value(); }},
      {"delxr", "spring end horizontal displacement, mm", 2,
       [](const CALCSTATE& s) { return s.DELXR.value(); }},
      {"dpp", "tyre deflection, mm", 2, [](const CALCSTATE& s) { return s.DPP.value(); }},
      {"aress", "spring work of one leg, N·m", 2,
       [](const CALCSTATE& s) { return s.ARESS.value(); }},
      {"apnev", "tyre work of one leg, N·m", 2, [](const CALCSTATE& s) { return s.APNEV.value(); }},
      {"wst", "work of both legs, N·m", 2, [](const CALCSTATE& s) { return s.WST.value(); }},
      {"wpos", "normative energy, N·m", 2, [](const CALCSTATE& s) { return s.WPOS.value(); }},
      {"ny", "load factor", 3, [](const CALCSTATE& s) { return s.NY.value(); }},
      {"smaxmax", "largest stress, kg/mm²", 2,
       [](const CALCSTATE& s) { return s.SMAXMAX.value(); }},
      {"eta", "strength margin", 3, [](const CALCSTATE& s) { return s.ETA.value(); }},
  };
  return q;
}

// The index counts from 1, like the loops up to KT. A stored 1000 kg·cm comes out as 98.1 N·m.
double moment_at(const CALCSTATE& s, int i) {
  return s.MPMAX[i].value() * kNewtonMetresPerKgCm;
}

// The quantities the exact beam gives as a difference of two positions: their
// difference against another value is shown only above the solver's stated accuracy.
bool is_displacement(std::string_view key) {
  // The string_view compares the characters, not the pointers. The tyre deflection dpp is a length
  // as well but is not listed, so its difference is shown without the accuracy threshold.
  return key == "dely" || key == "delx" || key == "delyr" || key == "delxr";
}

// (b - a) / a in per cent, or nothing when a is 0.
std::optional<double> percent(double a, double b) {
  // The first argument is the reference, so the order matters: a = 200 and b = 210 give +5, the
  // other way round about -4.76. The accuracy of 0 means that small values are not held back.
  return difference_percent(a, b, 0);
}

// The sign is forced, so 5 reads "+5.00" and the direction of a difference shows even when it is
// positive. The "-" for a missing value is the same mark that cell uses.
std::string signed_percent(std::optional<double> p) {
  if (!p) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%+.2f", *p);
  return text;
}

// Display width of UTF-8 text: its code points.
std::size_t width_of(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a code point and are skipped: "N·m" has 4 bytes but a
  // width of 3. Counting bytes would shift the columns in rows whose labels hold "·" or "²".
  std::size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The early return also guards the subtraction: both sizes are unsigned, and width - w would wrap
// round to a huge count for text wider than its column.
std::string padded_left(const std::string& text, std::size_t width) {
  const std::size_t w = width_of(text);
  return w >= width ? text : std::string(width - w, ' ') + text;
}

std::string padded_right(const std::string& text, std::size_t width) {
  const std::size_t w = width_of(text);
  return w >= width ? text : text + std::string(width - w, ' ');
}

// A table with a label column and right-aligned value columns.
class TextTable {
 public:
  explicit TextTable(std::vector<std::string> header) : header_(std::move(header)) {}
  // A row needs at least its label and no more cells than the header: text() reads cells[0]
  // without a test and indexes the widths, which are sized by the header, with the cell's number.
  void row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

  // Works in two passes: the first finds the widest cell of each column, header included, the
  // second writes the lines with those widths. A line cannot be written as its row arrives, since
  // a later row may still widen a column.
  std::string text() const {
    std::vector<std::size_t> widths(header_.size(), 0);
    auto widen = [&](const std::vector<std::string>& cells) {
      for (std::size_t i = 0; i < cells.size(); ++i)
        widths[i] = std::max(widths[i], width_of(cells[i]));
    };
    widen(header_);
    for (const auto& r : rows_) widen(r);
    std::string out;
    auto line = [&](const std::vector<std::string>& cells) {
      // The label is padded on the right and the values on the left, so the numbers line up at
      // their last digit. Blanks left at the end of a line, for instance by an empty last cell,
      // are then removed.
      std::string l = padded_right(cells[0], widths[0]);
      for (std::size_t i = 1; i < cells.size(); ++i) l += "  " + padded_left(cells[i], widths[i]);
      while (!l.empty() && l.back() == ' ') l.pop_back();
      out += l + "\n";
    };
    line(header_);
    for (const auto& r : rows_) line(r);
    return out;
  }

 private:
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
};

// Used for the table's first line and for the JSON's ending key, so a change of wording changes
// the JSON too. FoldOver leaves the switch and shares the last return, which keeps a value
// returned on every path.
const char* ending_text(Ending ending) {
  switch (ending) {
    case Ending::Converged:
      return "converged";
    case Ending::NotConverged:
      return "not-converged";
    case Ending::FoldOver:
      break;
  }
  return "fold-over";
}

// The text is made to follow a lead such as "exact curve: ", hence no capital and no full stop.
// Which fields are read depends on the end: curve_end for FoldsOverFirst, solver and unsolved_load
// for Unsolved.
std::string balance_failure_text(const BalanceSolution& b) {
  switch (b.end) {
    case BalanceEnd::Solved:
      return "solved";
    case BalanceEnd::FoldsOverFirst:
      return "folds over at about " + fixed_text(b.curve_end, 1) +
             " kg before the legs absorb the norm";
    case BalanceEnd::NoBracket:
      return "the legs absorb less than the norm at every load tried";
    case BalanceEnd::Unsolved:
      // BeyondReach is worded as a threshold, "from about" a load, while the other solver ends
      // speak of the one load at which the shape failed.
      return (b.solver == BeamEnd::BeyondReach ? "no exact shape from about "
                                               : "no exact shape at ") +
             fixed_text(b.unsolved_load, 1) + " kg: " + beam_end_text(b.solver);
    case BalanceEnd::Failed:
      break;
  }
  return "the balance could not be evaluated";
}

// The end is tested before the state is dereferenced. The result is already in report units and
// must not be converted a second time.
std::optional<CALCSTATE> balanced_state(const BalanceSolution& b) {
  if (b.end != BalanceEnd::Solved) return std::nullopt;
  return in_report_units(*b.state);
}

std::string cell(const std::optional<CALCSTATE>& s, const Quantity& q) {
  return s ? fixed_text(q.of(*s), q.decimals) : "-";
}

// (b - a) / a of a quantity, where a displacement lies above `accuracy` (mm) in both.
std::optional<double> difference(const std::optional<CALCSTATE>& a,
                                 const std::optional<CALCSTATE>& b, const Quantity& q,
                                 double accuracy) {
  // If either side is missing there is nothing to compare and the table shows "-". For quantities
  // other than displacements the threshold is 0, so `accuracy` has no influence on loads, works or
  // stresses.
  if (!a || !b) return std::nullopt;
  return difference_percent(q.of(*a), q.of(*b), is_displacement(q.key) ? accuracy : 0);
}

// CalculiX's value of a quantity it gives: the axle's and the spring end's
// displacements, mm.
std::optional<double> calculix_value(const CalculixAnswer& c, std::string_view key) {
  // Other keys give nothing and show as "-". The JSON dereferences the result without a test,
  // which holds because it asks for just these four keys.
  if (key == "dely") return c.dely;
  if (key == "delx") return c.delx;
  if (key == "delyr") return c.delyr;
  if (key == "delxr") return c.delxr;
  return std::nullopt;
}

std::string verdict(bool met) {
  return met ? "passed" : "not met";
}

// What the table and the JSON show of each column, in report units.
struct Columns {
  // An empty member means that the column has no result; the readers test it before use and choose
  // their own mark for the gap.
  std::optional<CALCSTATE> method, exact, method_balanced, exact_balanced;
};

// The method's record is taken over as it stands, while the exact and the balanced states are
// converted here, once. A run that folds over leaves the method column empty; one that did not
// converge still fills it with its last record.
Columns columns_of(const CheckReport& report) {
  Columns c;
  if (report.run.ending != Ending::FoldOver) c.method = report.run.method;
  if (report.exact) c.exact = in_report_units(*report.exact);
  c.method_balanced = balanced_state(report.method_balanced);
  c.exact_balanced = balanced_state(report.exact_balanced);
  return c;
}

// A limit of the rules as its text: the shortest decimals, at least one.
std::string limit_text(double limit) {
  // A whole limit of 3 is written "3.0", while 2.67 stays as it is.
  std::string text = shortest_text(limit);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

// Writes the lines from the drop height and the velocities, through the two factors at the design
// load, to the reserve energy. An unsolved balance does not shorten the block: its lines stay and
// read "not met".
std::string screen_text(const CheckReport& report) {
  const Screen& sc = report.screen;
  std::string out =
      "Airworthiness screen on the exact spring curve (14 CFR / CS-23 style landing "
      "cases; a screen, not a finding of compliance):\n";
  // Returns before any field of the screen is read, leaving the title and the reason as the whole
  // block.
  if (!report.not_computed.empty()) return out + "  not computed: " + kNotComputedText + "\n";
  const std::string lowest = limit_text(kLowestDropHeight) + " in";
  const std::string highest = limit_text(kHighestDropHeight) + " in";
  std::string height = "  limit drop height " + limit_text(kDropHeightFactor) +
                       " (W/S)^1/2 = " + fixed_text(sc.rule_height, 2) + " in, rules " +
                       limit_text(kLowestDropHeight) + " to " + highest + ": ";
  // A height outside the band is described but gets no verdict: the rules set a least height below
  // it and ask for no more above it. The verdict follows on the next line, for the velocity.
  switch (sc.band) {
    case VelocityBand::Inside:
      height += "within";
      break;
    case VelocityBand::Below:
      height += "below " + lowest + ", the rules ask for at least " + lowest;
      break;
    case VelocityBand::Above:
      height += "above " + highest + ", which the rules need not exceed";
      break;
  }
  out += height + "; limit descent velocity (2 g h)^1/2 = " + fixed_text(sc.clamped_velocity, 3) +
         " m/s\n";
  out += "  the method's descent velocity 0.51 (Mg/S)^1/4 = " + fixed_text(sc.descent_velocity, 3) +
         " m/s, at least " + fixed_text(sc.clamped_velocity, 3) +
         " m/s: " + verdict(sc.velocity_met()) + "\n";
  // Formed for the text only, and the screen table of the picture forms the same product; a change
  // to one needs the other changed as well.
  const double reserve_velocity = sc.clamped_velocity * static_cast<double>(kReserveVelocityFactor);
  const std::string reserve_at = fixed_text(reserve_velocity, 3) + " m/s, lift equal to weight";
  // In the maximum-work case the design's own landing is the reserve: say so.
  const std::string design_head =
      sc.design_case == DesignCase::Reserve
          ? "  reserve load (the maximum-work case solves the reserve landing) with " +
                limit_text(static_cast<double>(kReserveVelocityFactor)) + " x " +
                fixed_text(sc.clamped_velocity, 3) + " = " + reserve_at + ", on the exact curve: "
          : "  design load with " + fixed_text(sc.clamped_velocity, 3) +
                " m/s on the exact curve: ";
  const std::string least_reaction = ", at least " + limit_text(kLeastGroundReaction);
  const std::string least_inertia = ", at least " + limit_text(kLeastInertiaFactor);
  // Without a solved balance there is no design load to form the two factors from. Both lines are
  // then written as not met, without printing the stored factors or asking the screen's own
  // verdicts.
  if (sc.design.end == BalanceEnd::Solved) {
    out += design_head + fixed_text(sc.design.load, 1) + " kg\n";
    out += "  ground-reaction factor 2 x load / weight = " + fixed_text(sc.ground_reaction, 3) +
           least_reaction + ": " + verdict(sc.ground_reaction_met()) + "\n";
    out += "  inertia factor = " + fixed_text(sc.inertia_factor, 3) + least_inertia + ": " +
           verdict(sc.inertia_met()) + "\n";
  } else {
    out += design_head + balance_failure_text(sc.design) + "\n";
    out += "  ground-reaction factor" + least_reaction + ": not met\n";
    out += "  inertia factor" + least_inertia + ": not met\n";
  }
  const std::string reserve_head = "  reserve energy at " + reserve_at + ": ";
  // Follows the same pattern: the stress and the strength are shown only for a solved reserve
  // balance, otherwise the cause of the failure stands in front of the verdict.
  if (sc.reserve.end == BalanceEnd::Solved) {
    out += reserve_head + "load " + fixed_text(sc.reserve.load, 1) + " kg, largest stress " +
           fixed_text(sc.reserve_stress, 2) + " kg/mm², ultimate strength " +
           fixed_text(sc.strength, 1) + " kg/mm²: " + verdict(sc.reserve_met()) + "\n";
  } else {
    out += reserve_head + balance_failure_text(sc.reserve) + ": not met\n";
  }
  return out;
}

// What the CalculiX column is, and how far it lies from the exact beam.
std::string calculix_text(const CalculixAnswer& fe, const std::optional<CALCSTATE>& exact) {
  // The exact beam is the reference of both percentages, and no accuracy threshold applies, unlike
  // in the table's difference column. Without an exact state only the description of the CalculiX
  // run is returned.
  std::string out = "CalculiX: the design's deck, B32R beams, " +
                    std::to_string(fe.elements_per_segment) + " a segment, solved at " +
                    fixed_text(fe.load, 1) + " kg, geometrically non-linear\n";
  if (!exact) return out;
  out += "  against the exact beam: axle vertical " +
         signed_percent(percent(exact->DELY.value(), fe.dely)) + " %, horizontal " +
         signed_percent(percent(exact->DELX.value(), fe.delx)) +
         " % (shear and stretching, which the exact beam leaves out)\n";
  return out;
}

}  // namespace

// Writes the run's ending, the quantities at the method's load, the energy balance, the screen and
// the remarks, in that order. The trial number and the point count KT come straight from the run's
// record, so they are there even when a fold-over leaves the method column empty.
std::string check_table(const CheckReport& report) {
  const Columns c = columns_of(report);
  const double accuracy = displacement_accuracy(report.run.model);
  const CALCSTATE& m = report.run.method;
  std::string out;
  out += "Method as vimtak: " + std::string(ending_text(report.run.ending)) + " at trial " +
         std::to_string(m.KS) + ", wheel load " + fixed_text(report.method_load, 1) + " kg\n\n";

  // With --ccx, a column "CalculiX" for the quantities it gives, "-" elsewhere.
  const std::optional<CalculixAnswer>& fe = report.calculix;
  // Appends the extra cell under the same condition that extends the header below, which keeps
  // rows and header equally long, as the table requires.
  const auto with_calculix = [&](std::vector<std::string> cells, std::string_view key,
                                 int decimals) {
    if (fe) {
      const std::optional<double> v = calculix_value(*fe, key);
      cells.push_back(v ? fixed_text(*v, decimals) : "-");
    }
    return cells;
  };
  std::vector<std::string> header = {"At the method's design load", "method (as vimtak)",
                                     "exact beam", "difference, %"};
  if (fe) header.emplace_back("CalculiX");
  TextTable at_load(header);
  for (const Quantity& q : load_quantities()) {
    // Both columns are taken at the same wheel load, and the first line of the text already gives
    // it.
    if (std::string_view(q.key) == "pymax") continue;
    at_load.row(with_calculix({q.label, cell(c.method, q), cell(c.exact, q),
                               signed_percent(difference(c.method, c.exact, q, accuracy))},
                              q.key, q.decimals));
  }
  // Point numbers run from 1 to KT inclusive. The count comes from the method's record and is used
  // for the exact column too, so both must describe the same points.
  for (int i = 1; i <= m.KT; ++i) {
    std::optional<double> a, b;
    if (c.method) a = moment_at(*c.method, i);
    if (c.exact) b = moment_at(*c.exact, i);
    // CalculiX has no value for these rows, so its cell is "-" and the number of decimals passed
    // along goes unused.
    at_load.row(with_calculix(
        {"bending moment at point " + std::to_string(i) + ", N·m", a ? fixed_text(*a, 1) : "-",
         b ? fixed_text(*b, 1) : "-", a && b ? signed_percent(percent(*a, *b)) : "-"},
        "", 0));
  }
  // Starts at point 2, one later than the moments; the JSON lists smax for point 1 as well.
  for (int i = 2; i <= m.KT; ++i) {
    std::optional<double> a, b;
    if (c.method) a = c.method->MSMAX[i].value();
    if (c.exact) b = c.exact->MSMAX[i].value();
    at_load.row(with_calculix(
        {"largest stress at point " + std::to_string(i) + ", kg/mm²", a ? fixed_text(*a, 2) : "-",
         b ? fixed_text(*b, 2) : "-", a && b ? signed_percent(percent(*a, *b)) : "-"},
        "", 0));
  }
  out += at_load.text();
  // The skipped case is tested first, because exact_end can name a cause only where the solver was
  // run.
  if (!report.not_computed.empty())
    out += std::string("exact beam: not computed: ") + kNotComputedText + "\n";
  else if (!c.exact)
    out += "exact beam: no shape at " + fixed_text(report.method_load, 1) +
           " kg: " + beam_end_text(report.exact_end) + "\n";
  if (fe) out += calculix_text(*fe, c.exact);
  out += "\n";

  TextTable balance({"Energy balance", "method (as vimtak)", "method, balance solved",
                     "exact beam, balance solved", "solved vs vimtak, %", "exact vs method, %"});
  // Only a converged search has a load that vimtak accepted. After NotConverged the first table
  // still shows the method's record, but the vimtak column of this one holds "-".
  std::optional<CALCSTATE> accepted;
  if (report.run.ending == Ending::Converged) accepted = c.method;
  // The outer list fixes the order of the rows and the inner loop finds each description. A key
  // that load_quantities lacks would add no row and raise no error.
  for (const char* key : {"pymax", "dely", "ny", "smaxmax", "eta", "wpos", "wst"}) {
    for (const Quantity& q : load_quantities()) {
      if (std::string_view(q.key) != key) continue;
      // The threshold is 0 for the first difference, where both values come from the method; the
      // second involves the exact beam and therefore uses its accuracy. The wheel load gets
      // another label here because it is now a result and not the given load.
      balance.row({std::string_view(key) == "pymax" ? "design wheel load, kg" : q.label,
                   cell(accepted, q), cell(c.method_balanced, q), cell(c.exact_balanced, q),
                   signed_percent(difference(accepted, c.method_balanced, q, 0)),
                   signed_percent(difference(c.method_balanced, c.exact_balanced, q, accuracy))});
    }
  }
  out += balance.text();
  if (report.method_balanced.end != BalanceEnd::Solved)
    out += "method's curve: " + balance_failure_text(report.method_balanced) + "\n";
  if (!report.not_computed.empty())
    out += std::string("exact curve: not computed: ") + kNotComputedText + "\n";
  else if (report.exact_balanced.end != BalanceEnd::Solved)
    out += "exact curve: " + balance_failure_text(report.exact_balanced) + "\n";
  out += "\n" + screen_text(report);
  if (!report.remarks.empty()) {
    out += "\n";
    for (const std::string& r : report.remarks) out += r + "\n";
  }
  return out;
}

std::string shortest(double value) {
  return shortest_text(value);
}

namespace {

// The tools' JSON writer.
using tool::json_array;
using tool::JsonObject;

std::string number(double value) {
  return tool::json_number(value);
}

std::string quoted(std::string_view text) {
  return tool::json_string(text);
}

// The object comes by value, so keys the caller has already added stand first and the caller's own
// object stays as it was. The state must be in report units, since the numbers are written without
// conversion.
std::string state_json(const CALCSTATE& s, JsonObject object) {
  for (const Quantity& q : load_quantities()) object.add(q.key, q.of(s));
  std::vector<std::string> points;
  // The field i keeps the point number counted from 1, so element 0 of the JSON array holds i = 1.
  for (int i = 1; i <= s.KT; ++i) {
    JsonObject p;
    p.add("i", i).add("x0", s.X0[i].value()).add("y0", s.Y0[i].value());
    p.add("x", s.X[i].value()).add("y", s.Y[i].value());
    p.add("dx", s.DXM[i].value()).add("dy", s.DYM[i].value());
    p.add("moment", moment_at(s, i)).add("s", s.S[i].value()).add("smax", s.MSMAX[i].value());
    points.push_back(p.text());
  }
  object.add("points", json_array(points));
  return object.text();
}

// The JSON reason of an exact beam that gives no shape.
const char* beam_end_key(BeamEnd end) {
  // balance_json uses these keys too, so a failure of the beam reads the same in the exact group
  // and in the balances.
  switch (end) {
    case BeamEnd::Solved:
      return "solved";
    case BeamEnd::BeyondReach:
      return "beyond-reach";
    case BeamEnd::WorkSpent:
      return "work-spent";
    case BeamEnd::NoConvergence:
      break;
  }
  return "no-convergence";
}

// The object has two forms: a solved balance holds the full state with its points, a failed one
// the reason and, for two of the reasons, the load at which it arose.
std::string balance_json(const BalanceSolution& b) {
  JsonObject object;
  // A text value is inserted as ready JSON, so true and false go in bare, while words must pass
  // through quoted() first.
  object.add("solved", b.end == BalanceEnd::Solved ? "true" : "false");
  if (b.end == BalanceEnd::Solved) return state_json(in_report_units(*b.state), object);
  // Unsolved hands on the reason of the beam solver, so a load beyond its reach gives
  // "beyond-reach". An end not named here comes out as "failed".
  const char* reason = b.end == BalanceEnd::FoldsOverFirst ? "folds-over"
                       : b.end == BalanceEnd::NoBracket    ? "below-norm"
                       : b.end == BalanceEnd::Unsolved     ? beam_end_key(b.solver)
                                                           : "failed";
  object.add("reason", quoted(reason));
  if (b.end == BalanceEnd::FoldsOverFirst) object.add("curve_end", b.curve_end);
  if (b.end == BalanceEnd::Unsolved) object.add("unsolved_load", b.unsolved_load);
  return object.text();
}

std::string boolean(bool value) {
  return tool::json_boolean(value);
}

}  // namespace

// Builds the groups one by one and joins them at the end; the order of the final add calls is the
// order in the document. The inputs serve the design group alone, the rest comes from the report.
std::string check_json(const CheckReport& report, const CheckInputs& inputs) {
  const DesignAnswers& a = inputs.answers;
  JsonObject design;
  for (const AnswerName& answer : kAnswerNames) design.add(answer.name, answer_value(a, answer));
  // The leg and material of one's own, as given (mm, kg/mm², g/cm³).
  for (const OverrideInput& input : kOverrideInputs)
    if (const std::optional<double>& value = inputs.overrides.*input.value)
      design.add(input.name, *value);

  const Columns c = columns_of(report);
  const double accuracy = displacement_accuracy(report.run.model);
  // These five keys are written for every ending, a fold-over included; the quantities and points
  // follow only if there is a method column.
  JsonObject method;
  method.add("ending", quoted(ending_text(report.run.ending)));
  method.add("ks", report.run.method.KS);
  method.add("load", report.method_load);
  method.add("vy", report.run.method.VY.value());
  method.add("gres", report.run.method.GRES.value());
  const std::string method_json = c.method ? state_json(*c.method, method) : method.text();

  JsonObject exact;
  exact.add("solved", boolean(c.exact.has_value()));
  if (!c.exact)
    exact.add("reason", quoted(report.not_computed.empty() ? beam_end_key(report.exact_end)
                                                           : kNotComputedKey));
  // This text stands when there is no exact state. With one it is replaced below by the full
  // state, which begins with the same solved key.
  std::string exact_json = exact.text();
  if (c.exact) {
    JsonObject differences;
    // Without a method column the differences stay an empty object, so the key difference_percent
    // is still present beside an exact state.
    if (c.method) {
      for (const Quantity& q : load_quantities()) {
        // Covers pymax as well, which the table leaves out. A null means that no difference is
        // given, for example because a displacement does not exceed the accuracy.
        const std::optional<double> d = difference_percent(q.of(*c.method), q.of(*c.exact),
                                                           is_displacement(q.key) ? accuracy : 0);
        differences.add(q.key, d ? number(*d) : "null");
      }
    }
    exact.add("difference_percent", differences.text());
    exact_json = state_json(*c.exact, exact);
  }

  // The group is filled in any case; when the exact part was not computed it is dropped at the end
  // in favour of the short object with the reason.
  const Screen& sc = report.screen;
  JsonObject screen;
  screen.add("descent_velocity", sc.descent_velocity);
  // The screen holds inches and the JSON gives mm: 10 in becomes 254. The table prints another
  // field, rule_height, in inches.
  screen.add("drop_height", sc.drop_height * kMmPerInch);
  screen.add("clamped_velocity", sc.clamped_velocity);
  screen.add("velocity_band", quoted(sc.band == VelocityBand::Inside  ? "inside"
                                     : sc.band == VelocityBand::Below ? "below"
                                                                      : "above"));
  screen.add("velocity_met", boolean(sc.velocity_met()));
  screen.add("design_case", quoted(sc.design_case == DesignCase::Reserve ? "reserve" : "limit"));
  screen.add("design", balance_json(sc.design));
  // Both factors are written whether or not the design balance was solved; the solved key of the
  // design object tells whether a load stands behind them.
  screen.add("ground_reaction", sc.ground_reaction);
  screen.add("ground_reaction_met", boolean(sc.ground_reaction_met()));
  screen.add("inertia_factor", sc.inertia_factor);
  screen.add("inertia_met", boolean(sc.inertia_met()));
  screen.add("reserve", balance_json(sc.reserve));
  screen.add("reserve_stress", sc.reserve_stress);
  screen.add("strength", sc.strength);
  screen.add("reserve_met", boolean(sc.reserve_met()));

  std::vector<std::string> remarks;
  for (const std::string& r : report.remarks) remarks.push_back(quoted(r));
  // The groups of a check whose exact part is not computed.
  const std::string not_computed =
      JsonObject().add("solved", "false").add("reason", quoted(kNotComputedKey)).text();
  // Says "computed" where the balances say "solved", since the screen is a set of verdicts and not
  // one solution.
  const std::string not_computed_screen =
      JsonObject().add("computed", "false").add("reason", quoted(kNotComputedKey)).text();

  JsonObject document;
  document.add("design", design.text());
  document.add("method", method_json);
  document.add("method_balanced", balance_json(report.method_balanced));
  document.add("exact", exact_json);
  document.add("exact_balanced",
               report.not_computed.empty() ? balance_json(report.exact_balanced) : not_computed);
  if (report.calculix) {
    const CalculixAnswer& fe = *report.calculix;
    JsonObject calculix;
    calculix.add("load", fe.load);
    calculix.add("element", quoted("B32R"));
    calculix.add("elements_per_segment", fe.elements_per_segment);
    JsonObject differences;
    for (const char* key : {"dely", "delx", "delyr", "delxr"}) {
      // The dereference relies on this key list matching the keys that calculix_value knows;
      // adding a key here alone would read an empty optional.
      calculix.add(key, *calculix_value(fe, key));
      for (const Quantity& q : load_quantities()) {
        if (std::string_view(q.key) != key) continue;
        // The exact beam is the reference, as in the table's CalculiX lines. Without an exact
        // state the CalculiX values are still written and their differences are null.
        const std::optional<double> d =
            c.exact ? percent(q.of(*c.exact), *calculix_value(fe, key)) : std::nullopt;
        differences.add(key, d ? number(*d) : "null");
      }
    }
    calculix.add("difference_percent", differences.text());
    document.add("calculix", calculix.text());
  }
  document.add("screen", report.not_computed.empty() ? screen.text() : not_computed_screen);
  document.add("remarks", json_array(remarks));
  return document.text() + "\n";
}

// A code outside the listed ones still gives a text, the word "code" with its number, so the
// caller need not check the code beforehand.
std::string run_time_error_words(int code) {
  switch (code) {
    case error_code::kDivisionByZero:
      return "division by zero";
    case error_code::kOverflow:
      return "floating-point overflow";
    case error_code::kInvalidOperation:
      return "invalid floating-point operation";
    case error_code::kInvalidNumber:
      return "an answer that is not a number";
    case error_code::kRangeCheck:
      return "an integer answer out of range";
    default:
      break;
  }
  return "code " + std::to_string(code);
}

}  // namespace vimtak::check
