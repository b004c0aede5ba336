/*
 * Draws a finished drop as one SVG page with two panels on the same load scale. The history is
 * scanned once for its largest load and travel, these fix the axes, and each panel maps physical
 * values to page coordinates for its grid, curve and marks. SVG paints in document order, so white
 * ground, grid, filled area, curve and marks are written from back to front. Newtons and metres
 * become kg and mm just before drawing.
 */
#include "drop/drop_picture.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "plot/drawing_style.h"
#include "plot/svg_document.h"

namespace vimtak::drop {
namespace {

using plot::decimal_text;
using plot::SvgDocument;

// The panels end at 90 + 380 + 120 + 380 = 970 of 1000 across and at 100 + 330 = 430 of 560 down.
// The 130 left below hold the tick labels at 448, the axis titles at 474 and the notes at 520 and
// 540.
constexpr double kWidth = 1000;
constexpr double kHeight = 560;
constexpr double kPanelWidth = 380;
constexpr double kPanelHeight = 330;
constexpr double kLeft = 90;       // the first panel's left edge
constexpr double kTop = 100;       // the panels' top edge
constexpr double kPanelGap = 120;  // between the panels
constexpr double kTicks = 5;       // about as many grid lines along an axis

constexpr std::string_view kCurve = "#1f5fa8";
constexpr std::string_view kEnergy = "#cfe0f3";
constexpr std::string_view kMark = "#b22222";

std::string n(double value) {
  return decimal_text(value, 2);
}

// A round step (1, 2 or 5 times a power of ten) giving about kTicks steps over `range`.
double round_step(double range) {
  // A range of zero or NaN fails the comparison and gets step 1, which keeps such values out of
  // the logarithm below.
  if (!(range > 0)) return 1;
  const double raw = range / kTicks;
  // For a range of 870 raw is 174 and power 100; 1 × 100 is too small and 2 × 100 is enough, so
  // the step is 200.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  // Reached when raw lies above 5 times the power: a range of 400 gives raw 80 and power 10, hence
  // a step of 100.
  return 10 * power;
}

// A panel's axes: from 0 to a round multiple of the step above the largest value.
struct Axis {
  double step = 1, top = 1;
  explicit Axis(double largest) {
    step = round_step(largest);
    // The 1e-9 stops a value that is already a multiple of the step from gaining an empty step
    // through rounding. 870 with step 200 gives 4.35, rounded up to 5, so top is 1000. The max
    // keeps top above zero for a largest value of 0, since Panel divides by it.
    top = std::max(step, std::ceil(largest / step - 1e-9) * step);
  }
};

struct Panel {
  double x0, y0;  // top-left corner
  Axis x, y;
  double px(double v) const { return x0 + v / x.top * kPanelWidth; }
  // SVG's y grows downwards, so a value of 0 lands on the panel's bottom edge and y.top on its
  // upper edge.
  double py(double v) const { return y0 + kPanelHeight - v / y.top * kPanelHeight; }
};

void draw_axes(SvgDocument& svg, const Panel& p, std::string_view x_title,
               std::string_view y_title) {
  svg.open("g",
           {{"class", "grid"}, {"stroke", std::string(plot::kGridColour)}, {"stroke-width", "1"}});
  // v is summed up step by step, so the small margin on top keeps the last line from being lost to
  // rounding.
  for (double v = 0; v <= p.x.top * (1 + 1e-9); v += p.x.step)
    svg.element(
        "line",
        {{"x1", n(p.px(v))}, {"y1", n(p.y0)}, {"x2", n(p.px(v))}, {"y2", n(p.y0 + kPanelHeight)}});
  for (double v = 0; v <= p.y.top * (1 + 1e-9); v += p.y.step)
    svg.element(
        "line",
        {{"x1", n(p.x0)}, {"y1", n(p.py(v))}, {"x2", n(p.x0 + kPanelWidth)}, {"y2", n(p.py(v))}});
  svg.close("g");
  svg.element("rect", {{"x", n(p.x0)},
                       {"y", n(p.y0)},
                       {"width", n(kPanelWidth)},
                       {"height", n(kPanelHeight)},
                       {"fill", "none"},
                       {"stroke", "#a0a0a0"}});
  svg.open("g", {{"class", "ticks"}, {"font-size", "12"}, {"fill", std::string(plot::kInk)}});
  // Enough decimals to tell neighbouring ticks apart: a step of 0.05 has -log10 of 1.30, which
  // gives 2 decimals.
  const int x_decimals = p.x.step < 1 ? static_cast<int>(std::ceil(-std::log10(p.x.step))) : 0;
  for (double v = 0; v <= p.x.top * (1 + 1e-9); v += p.x.step)
    svg.element("text",
                {{"x", n(p.px(v))}, {"y", n(p.y0 + kPanelHeight + 18)}, {"text-anchor", "middle"}},
                fixed_text(v, x_decimals));
  for (double v = 0; v <= p.y.top * (1 + 1e-9); v += p.y.step)
    svg.element("text", {{"x", n(p.x0 - 8)}, {"y", n(p.py(v) + 4)}, {"text-anchor", "end"}},
                fixed_text(v, 0));
  svg.close("g");
  svg.element("text",
              {{"x", n(p.x0 + kPanelWidth / 2)},
               {"y", n(p.y0 + kPanelHeight + 44)},
               {"text-anchor", "middle"},
               {"font-size", "13"}},
              x_title);
  // The rotation turns about the text's own anchor point, so the title stays 60 left of the panel
  // and centred on its height, reading upwards.
  svg.element(
      "text",
      {{"x", n(p.x0 - 60)},
       {"y", n(p.y0 + kPanelHeight / 2)},
       {"text-anchor", "middle"},
       {"font-size", "13"},
       {"transform", "rotate(-90 " + n(p.x0 - 60) + " " + n(p.y0 + kPanelHeight / 2) + ")"}},
      y_title);
}

// x and y are page coordinates, already mapped by Panel. The text sits 8 above the dot, and 8 to
// its left for the anchor "end" or else 8 to its right, so marks near a panel's right edge take
// "end".
void mark(SvgDocument& svg, double x, double y, std::string_view text, std::string_view anchor) {
  svg.element("circle", {{"cx", n(x)}, {"cy", n(y)}, {"r", "4"}, {"fill", std::string(kMark)}});
  svg.element("text",
              {{"x", n(x + (anchor == "end" ? -8 : 8))},
               {"y", n(y - 8)},
               {"text-anchor", std::string(anchor)},
               {"font-size", "12"},
               {"fill", std::string(kMark)}},
              text);
}

}  // namespace

std::string drop_svg(const DropReport& report) {
  const DesignDrop& d = report.drop;
  // The drop, and further down the balance, are read without a test, so the report must hold both.
  const DropResult& r = *d.drop;
  const DropSetting& s = d.setting;
  const std::vector<DropInstant>& h = r.history;
  const double peak_kg = r.peak.ground_force / kGravity;
  // n = nj + L: a peak of 900 kg on a mass of 300 kg with a lift of 2/3 gives 3 + 0.67 = 3.67.
  const double n_factor = peak_kg / s.mass + s.lift;
  double largest_load = 0, largest_travel = 0;
  for (const DropInstant& p : h) {
    largest_load = std::max(largest_load, p.ground_force / kGravity);
    largest_travel = std::max(largest_travel, p.travel * 1000);
  }
  const Panel time_panel{kLeft, kTop, Axis(r.last.time), Axis(largest_load)};
  const Panel travel_panel{kLeft + kPanelWidth + kPanelGap, kTop, Axis(largest_travel),
                           Axis(largest_load)};

  SvgDocument svg(kWidth, kHeight);
  svg.element("rect", {{"width", n(kWidth)}, {"height", n(kHeight)}, {"fill", "white"}});
  svg.open("g", {{"font-family", std::string(plot::kFont)}, {"fill", std::string(plot::kInk)}});
  const bool rule_height = !report.choices.height_mm;
  svg.element("text", {{"x", n(kLeft - 60)}, {"y", "36"}, {"font-size", "19"}},
              "Drop test of one leg, " + std::string(name_of(report.choices.drop_case)) +
                  " case: n = " + fixed_text(n_factor, 2) + " (nj " +
                  fixed_text(peak_kg / s.mass, 2) + " + L " + fixed_text(s.lift, 2) + ")");
  svg.element(
      "text", {{"x", n(kLeft - 60)}, {"y", "62"}, {"font-size", "13"}},
      "drop height " + fixed_text(d.height_mm, 1) + " mm (" + fixed_text(d.height_mm / 25.4, 2) +
          " in" +
          (rule_height
               ? std::string(", the rule's ") +
                     (report.choices.drop_case == DropCase::Limit     ? "3.6 (W/S)^½ in"
                      : report.choices.drop_case == DropCase::Reserve ? "1.44 × 3.6 (W/S)^½ in"
                                                                      : "2.25 × 3.6 (W/S)^½ in")
               : std::string(", given; the rule's limit drop ") + fixed_text(d.limit_height_mm, 1) +
                     " mm") +
          "), impact " + fixed_text(s.impact_velocity, 2) + " m/s, mass " + fixed_text(s.mass, 1) +
          " kg, the " + (report.choices.curve == CurveKind::Exact ? "exact" : "method's") +
          " spring curve");

  // Left: the ground load against the time.
  draw_axes(svg, time_panel, "time, s", "ground load, kg");
  std::string points;
  for (const DropInstant& p : h)
    points += n(time_panel.px(p.time)) + "," + n(time_panel.py(p.ground_force / kGravity)) + " ";
  svg.element("polyline", {{"class", "ground-load"},
                           {"points", points},
                           {"fill", "none"},
                           {"stroke", std::string(kCurve)},
                           {"stroke-width", "2"}});
  mark(svg, time_panel.px(r.peak.time), time_panel.py(peak_kg),
       "peak " + fixed_text(peak_kg, 1) + " kg at " + fixed_text(r.peak.time, 3) + " s", "start");
  // A wheel that stays down has no contact time and gets no mark. At lift-off the ground load is
  // zero, so the dot goes on the time axis.
  if (r.contact_time)
    mark(svg, time_panel.px(*r.contact_time), time_panel.py(0),
         "lift-off " + fixed_text(*r.contact_time, 3) + " s, " + fixed_text(r.rebound_velocity, 2) +
             " m/s up",
         "end");

  // Right: the ground load against the travel, the energy under the way down.
  draw_axes(svg, travel_panel, "travel, mm (axle and tyre)", "ground load, kg");
  // The polygon starts on the axis at zero travel and ends on the axis below the largest travel,
  // so it bounds the area even where the touchdown load is already above zero, as with a rigid
  // tyre and a damper.
  std::string down = n(travel_panel.px(0)) + "," + n(travel_panel.py(0)) + " ";
  std::string whole;
  for (const DropInstant& p : h) {
    const std::string at = n(travel_panel.px(p.travel * 1000)) + "," +
                           n(travel_panel.py(p.ground_force / kGravity)) + " ";
    whole += at;
    // deepest is one of the recorded instants, so the comparison includes it and leaves out the
    // way back.
    if (p.time <= r.deepest.time) down += at;
  }
  down += n(travel_panel.px(r.deepest.travel * 1000)) + "," + n(travel_panel.py(0));
  svg.element(
      "polygon",
      {{"class", "energy"}, {"points", down}, {"fill", std::string(kEnergy)}, {"stroke", "none"}});
  svg.element("polyline", {{"class", "load-travel"},
                           {"points", whole},
                           {"fill", "none"},
                           {"stroke", std::string(kCurve)},
                           {"stroke-width", "2"}});
  // The kinetic energy at the touchdown and the work of the weights less the lift down
  // to the largest travel: the mass above the spring travels u, the wheel d.
  const double energy = s.mass * s.impact_velocity * s.impact_velocity / 2 +
                        (s.mass - s.wheel_mass - s.lift * s.mass) * kGravity * r.deepest.travel +
                        s.wheel_mass * kGravity * r.deepest.tyre_deflection;
  // travel * 500 is half the largest travel in mm; with the height at 8 % of the largest load the
  // text sits low in the middle of the filled area.
  svg.element("text",
              {{"x", n(travel_panel.px(r.deepest.travel * 500))},
               {"y", n(travel_panel.py(largest_load * 0.08))},
               {"text-anchor", "middle"},
               {"font-size", "12"}},
              "taken up: " + fixed_text(energy, 0) + " J");
  mark(svg, travel_panel.px(r.deepest.travel * 1000),
       travel_panel.py(r.deepest.ground_force / kGravity),
       "travel " + fixed_text(r.deepest.travel * 1000, 1) + " mm", "end");

  svg.element("text", {{"x", n(kLeft - 60)}, {"y", n(kHeight - 40)}, {"font-size", "12"}},
              "Taken up: the kinetic energy and the work of the weight less the lift down to the "
              "largest travel; "
              "the static energy balance on the same curve gives " +
                  fixed_text(d.balance->force / kGravity, 1) + " kg.");
  svg.element("text", {{"x", n(kLeft - 60)}, {"y", n(kHeight - 20)}, {"font-size", "12"}},
              std::string("Damping Z = ") + fixed_text(s.damping_ratio, 3) + ", wheel mass " +
                  fixed_text(s.wheel_mass, 1) + " kg" +
                  (r.bottoming ? ", the tyre bottomed at " + fixed_text(r.bottoming->time, 3) + " s"
                               : ", the tyre did not bottom") +
                  ".");
  svg.close("g");
  return svg.finish();
}

}  // namespace vimtak::drop
