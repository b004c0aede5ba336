#include "plot/leg_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "plot/drawing_frame.h"
#include "plot/stress_scale.h"
#include "plot/svg_document.h"

namespace vimtak::plot {
namespace {

// Sizes and distances in picture units (CSS pixels).
constexpr double kMargin = 24;
constexpr double kTitleSize = 20;
constexpr double kCaptionSize = 14;
constexpr double kNoteSize = 13;
constexpr double kTickSize = 12;
constexpr double kPointNumberSize = 12;
constexpr double kCaptionLineGap = 21;
constexpr double kTitleRoom = 58;       // from the top margin to the top of the grid
constexpr double kLeftAxisRoom = 62;    // y tick labels and the y axis title
constexpr double kBottomAxisRoom = 74;  // from the grid's bottom to the first caption line
constexpr double kMaxPlotWidth = 860;
constexpr double kMaxPlotHeight = 540;
constexpr double kLegendGap = 44;
constexpr double kLegendWidth = 170;
constexpr double kBarWidth = 18;
constexpr double kLongestBar = 260;
constexpr double kShortestBar = 120;
constexpr double kLegendTitleRoom = 16;  // from the legend's top to its bar
constexpr double kKeyGap = 30;           // from the bar to the key of line styles
constexpr double kKeyRowGap = 24;
constexpr double kKeySampleLength = 36;
constexpr double kAxleRadius = 8;
constexpr double kPointRadius = 3;
constexpr double kPointNumberOffset = 15;
constexpr double kClampHalfHeight = 32;
constexpr double kHatchLength = 10;
constexpr double kHatchSpacing = 7;
// An estimate of the mean advance of a character, in units of the font size, for
// DejaVu Sans and its like; generous, so that estimated widths are upper bounds.
constexpr double kMeanAdvance = 0.62;
constexpr double kBoldWidening = 1.1;

constexpr std::string_view kFont = "DejaVu Sans, Verdana, Arial, sans-serif";
constexpr std::string_view kInk = "#222222";
constexpr std::string_view kMutedInk = "#555555";
constexpr std::string_view kGridColour = "#e4e4e4";
constexpr std::string_view kAxisColour = "#a0a0a0";
constexpr std::string_view kFrameColour = "#c4c4c4";
constexpr std::string_view kUndeformedColour = "#808080";
constexpr std::string_view kWarningColour = "#b3261e";
constexpr std::string_view kDeflectedWidth = "8";  // the dark casing under the colours
constexpr std::string_view kSegmentWidth = "5";

constexpr std::string_view kDrawingNote =
    "Штриховая линия — рессора без нагрузки, сплошная — под нагрузкой Pymax; "
    "цвет участка — большее |Smax| на его концах.";
constexpr std::string_view kPointsNote =
    "Точка 1 — ось колеса, 12 — заделка на фюзеляже. Размеры в мм, масштаб по обеим осям "
    "одинаковый.";
constexpr std::string_view kWarningNote =
    "Отчет предупреждает: увеличить площади поперечных сечений рессоры.";

struct CaptionLine {
  std::string text;
  double size;
  std::string_view colour;
};

struct Layout {
  DrawingFrame frame;
  StressScale stresses;
  SvgPoint legend;  // top-left corner of the legend column
  double bar_height;
  double caption_top;  // baseline of the first caption line
  double width;
  double height;
};

std::string n(double value) {
  return decimal_text(value);
}

std::size_t characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

double text_width(std::string_view utf8, double size) {
  return static_cast<double>(characters(utf8)) * kMeanAdvance * size;
}

std::array<MmPoint, KT> undeformed_points(const LegReport& report) {
  std::array<MmPoint, KT> points;
  for (int i = 0; i < KT; ++i) points[i] = {report.points[i].X0, report.points[i].Y0};
  return points;
}

std::array<MmPoint, KT> deflected_points(const LegReport& report) {
  std::array<MmPoint, KT> points;
  for (int i = 0; i < KT; ++i) points[i] = {report.points[i].X, report.points[i].Y};
  return points;
}

// Segment I runs from point I to point I + 1; it is coloured by its larger |Smax|.
double segment_stress(const LegReport& report, int I) {
  return std::max(std::fabs(report.points[I - 1].MSMAX), std::fabs(report.points[I].MSMAX));
}

// Segment 1 is the stiff axle stub; segments 2 to KT - 1 are the spring proper.
double largest_segment_stress(const LegReport& report) {
  double largest = 0;
  for (int I = 2; I <= KT - 1; ++I) largest = std::max(largest, segment_stress(report, I));
  return largest;
}

std::string title_text(const DesignValues& design) {
  return "Рессорная стойка шасси под нагрузкой Pymax = " + design.PYMAX.text +
         " кг, перегрузка ny = " + design.NY.text;
}

std::vector<CaptionLine> caption_lines(const LegReport& report) {
  const DesignValues& d = report.design;
  std::vector<CaptionLine> lines{{"Наибольшее напряжение Smax = " + d.SMAXMAX.text +
                                      " кг/мм², коэффициент избытка прочности η = " + d.ETA.text +
                                      ", масса рессоры " + d.GRES.text + " кг",
                                  kCaptionSize, kInk},
                                 {std::string(kDrawingNote), kNoteSize, kMutedInk},
                                 {std::string(kPointsNote), kNoteSize, kMutedInk}};
  if (report.warning) lines.push_back({std::string(kWarningNote), kCaptionSize, kWarningColour});
  return lines;
}

// The legend column: its title, the bar and below it the key of the line styles.
double legend_height(double bar_height) {
  return kLegendTitleRoom + bar_height + kKeyGap + 3 * kKeyRowGap;
}

Layout layout_for(const LegReport& report, const std::vector<CaptionLine>& caption) {
  std::vector<MmPoint> points;
  for (const auto& shape : {undeformed_points(report), deflected_points(report)})
    points.insert(points.end(), shape.begin(), shape.end());
  const SvgPoint corner{kMargin + kLeftAxisRoom, kMargin + kTitleRoom};
  const DrawingFrame frame = DrawingFrame::around(points, corner, kMaxPlotWidth, kMaxPlotHeight);
  const double bar_height =
      std::clamp(frame.height() - legend_height(0), kShortestBar, kLongestBar);
  const SvgPoint legend{corner.x + frame.width() + kLegendGap, corner.y};
  const double drawing_bottom =
      std::max(corner.y + frame.height(), legend.y + legend_height(bar_height));
  const double caption_top = drawing_bottom + kBottomAxisRoom;
  double width = legend.x + kLegendWidth + kMargin;
  width = std::max(width,
                   2 * kMargin + text_width(title_text(report.design), kTitleSize * kBoldWidening));
  for (const CaptionLine& line : caption)
    width = std::max(width, 2 * kMargin + text_width(line.text, line.size));
  const double height =
      caption_top + kCaptionLineGap * static_cast<double>(caption.size() - 1) + kMargin;
  return {
      frame, StressScale(largest_segment_stress(report)), legend, bar_height, caption_top, width,
      height};
}

std::string points_attribute(const DrawingFrame& frame, const std::array<MmPoint, KT>& points) {
  std::string text;
  for (const MmPoint& point : points) {
    const SvgPoint p = frame.to_svg(point);
    if (!text.empty()) text += ' ';
    text += n(p.x) + "," + n(p.y);
  }
  return text;
}

void line(SvgDocument& svg, SvgPoint a, SvgPoint b) {
  svg.element("line", {{"x1", n(a.x)}, {"y1", n(a.y)}, {"x2", n(b.x)}, {"y2", n(b.y)}});
}

void label(SvgDocument& svg, SvgPoint at, std::string_view anchor, std::string_view text) {
  svg.element("text", {{"x", n(at.x)}, {"y", n(at.y)}, {"text-anchor", std::string(anchor)}}, text);
}

int steps_across(double from, double to, double step) {
  return static_cast<int>(std::lround((to - from) / step));
}

void draw_grid_lines(SvgDocument& svg, const DrawingFrame& frame) {
  const MmBox& g = frame.grid();
  svg.open("g", {{"class", "grid"}, {"stroke", std::string(kGridColour)}, {"stroke-width", "1"}});
  for (int k = 1; k < steps_across(g.x_min, g.x_max, frame.step()); ++k) {
    const double x = g.x_min + k * frame.step();
    line(svg, frame.to_svg({x, g.y_min}), frame.to_svg({x, g.y_max}));
  }
  for (int k = 1; k < steps_across(g.y_min, g.y_max, frame.step()); ++k) {
    const double y = g.y_min + k * frame.step();
    line(svg, frame.to_svg({g.x_min, y}), frame.to_svg({g.x_max, y}));
  }
  svg.close("g");
}

// The lines x = 0 and y = 0, where the grid holds them, and the grid's border.
void draw_axes(SvgDocument& svg, const DrawingFrame& frame) {
  const MmBox& g = frame.grid();
  svg.open("g", {{"class", "axes"}, {"stroke", std::string(kAxisColour)}, {"stroke-width", "1.2"}});
  if (g.x_min < 0 && g.x_max > 0) line(svg, frame.to_svg({0, g.y_min}), frame.to_svg({0, g.y_max}));
  if (g.y_min < 0 && g.y_max > 0) line(svg, frame.to_svg({g.x_min, 0}), frame.to_svg({g.x_max, 0}));
  svg.close("g");
  const SvgPoint corner = frame.corner();
  svg.element("rect", {{"x", n(corner.x)},
                       {"y", n(corner.y)},
                       {"width", n(frame.width())},
                       {"height", n(frame.height())},
                       {"fill", "none"},
                       {"stroke", std::string(kFrameColour)}});
}

void draw_tick_labels(SvgDocument& svg, const DrawingFrame& frame) {
  const MmBox& g = frame.grid();
  const double bottom = frame.corner().y + frame.height();
  svg.open(
      "g",
      {{"class", "axis-ticks"}, {"font-size", n(kTickSize)}, {"fill", std::string(kMutedInk)}});
  for (int k = 0; k <= steps_across(g.x_min, g.x_max, frame.step()); ++k) {
    const double x = g.x_min + k * frame.step();
    label(svg, {frame.to_svg({x, 0}).x, bottom + kTickSize + 6}, "middle", n(x));
  }
  for (int k = 0; k <= steps_across(g.y_min, g.y_max, frame.step()); ++k) {
    const double y = g.y_min + k * frame.step();
    label(svg, {frame.corner().x - 7, frame.to_svg({0, y}).y + kTickSize * 0.35}, "end", n(y));
  }
  svg.close("g");
}

void draw_axis_titles(SvgDocument& svg, const DrawingFrame& frame) {
  const SvgPoint corner = frame.corner();
  const SvgPoint z_title{corner.x + frame.width() / 2, corner.y + frame.height() + 42};
  const SvgPoint y_title{corner.x - kLeftAxisRoom + 14, corner.y + frame.height() / 2};
  svg.open("g", {{"class", "axis-titles"}, {"font-size", "13"}, {"fill", std::string(kInk)}});
  label(svg, z_title, "middle", "z, мм");
  svg.element("text",
              {{"x", n(y_title.x)},
               {"y", n(y_title.y)},
               {"text-anchor", "middle"},
               {"transform", "rotate(-90 " + n(y_title.x) + " " + n(y_title.y) + ")"}},
              "y, мм");
  svg.close("g");
}

void draw_undeformed(SvgDocument& svg, const DrawingFrame& frame, const LegReport& report) {
  const auto points = undeformed_points(report);
  const std::string colour(kUndeformedColour);
  svg.element("polyline", {{"class", "leg-undeformed"},
                           {"points", points_attribute(frame, points)},
                           {"fill", "none"},
                           {"stroke", colour},
                           {"stroke-width", "2"},
                           {"stroke-dasharray", "9 6"}});
  const SvgPoint axle = frame.to_svg(points[0]);
  svg.element("circle", {{"class", "axle-undeformed"},
                         {"cx", n(axle.x)},
                         {"cy", n(axle.y)},
                         {"r", n(kAxleRadius)},
                         {"fill", "none"},
                         {"stroke", colour},
                         {"stroke-width", "1.5"},
                         {"stroke-dasharray", "4 3"}});
}

std::string segment_title(const LegReport& report, int I) {
  return "Участок " + std::to_string(I) + "–" + std::to_string(I + 1) +
         ": |Smax| = " + fixed_text(segment_stress(report, I), 1) + " кг/мм²";
}

void draw_segments(SvgDocument& svg, const Layout& layout, const LegReport& report) {
  const auto points = deflected_points(report);
  for (int I = 2; I <= KT - 1; ++I) {
    const SvgPoint a = layout.frame.to_svg(points[I - 1]);
    const SvgPoint b = layout.frame.to_svg(points[I]);
    svg.open("line", {{"class", "segment"},
                      {"x1", n(a.x)},
                      {"y1", n(a.y)},
                      {"x2", n(b.x)},
                      {"y2", n(b.y)},
                      {"stroke", layout.stresses.colour(segment_stress(report, I)).hex()},
                      {"stroke-width", std::string(kSegmentWidth)},
                      {"stroke-linecap", "round"}});
    svg.element("title", {}, segment_title(report, I));
    svg.close("line");
  }
}

void draw_point_marks(SvgDocument& svg, const DrawingFrame& frame, const LegReport& report) {
  const auto points = deflected_points(report);
  svg.open("g", {{"class", "point-marks"},
                 {"fill", "#ffffff"},
                 {"stroke", std::string(kInk)},
                 {"stroke-width", "1.2"}});
  for (int i = 1; i < KT; ++i) {
    const SvgPoint p = frame.to_svg(points[i]);
    svg.element("circle", {{"cx", n(p.x)}, {"cy", n(p.y)}, {"r", n(kPointRadius)}});
  }
  svg.close("g");
}

// The solid deflected leg: a dark line through all twelve points (the axle stub
// stays plain), the coloured spring segments over it, the points and the axle.
void draw_deflected(SvgDocument& svg, const Layout& layout, const LegReport& report) {
  const auto points = deflected_points(report);
  svg.element("polyline", {{"class", "leg-deflected"},
                           {"points", points_attribute(layout.frame, points)},
                           {"fill", "none"},
                           {"stroke", std::string(kInk)},
                           {"stroke-width", std::string(kDeflectedWidth)},
                           {"stroke-linejoin", "round"},
                           {"stroke-linecap", "round"}});
  draw_segments(svg, layout, report);
  draw_point_marks(svg, layout.frame, report);
  const SvgPoint axle = layout.frame.to_svg(points[0]);
  svg.element("circle", {{"class", "axle"},
                         {"cx", n(axle.x)},
                         {"cy", n(axle.y)},
                         {"r", n(kAxleRadius)},
                         {"fill", "#ffffff"},
                         {"stroke", std::string(kInk)},
                         {"stroke-width", "2.5"}});
  svg.element("circle",
              {{"cx", n(axle.x)}, {"cy", n(axle.y)}, {"r", "2"}, {"fill", std::string(kInk)}});
}

// The root held in the fuselage: a wall through the root point with hatching on the
// fuselage's side (x < 0).
void draw_clamp(SvgDocument& svg, const DrawingFrame& frame, const LegReport& report) {
  const SvgPoint root = frame.to_svg(deflected_points(report)[KT - 1]);
  const double top = root.y - kClampHalfHeight;
  const double bottom = root.y + kClampHalfHeight;
  svg.open("g", {{"class", "clamp"}, {"stroke", std::string(kInk)}, {"stroke-width", "1.2"}});
  for (double y = top; y + kHatchLength <= bottom + 0.01; y += kHatchSpacing)
    line(svg, {root.x, y}, {root.x - kHatchLength, y + kHatchLength});
  svg.close("g");
  svg.element("line", {{"x1", n(root.x)},
                       {"y1", n(top)},
                       {"x2", n(root.x)},
                       {"y2", n(bottom)},
                       {"stroke", std::string(kInk)},
                       {"stroke-width", "3"}});
}

// A unit vector across the deflected leg at point i (0-based), on the side away
// from the undeformed leg, in picture coordinates.
SvgPoint outward_normal(const DrawingFrame& frame, const LegReport& report, int i) {
  const auto bent = deflected_points(report);
  const SvgPoint before = frame.to_svg(bent[std::max(i - 1, 0)]);
  const SvgPoint after = frame.to_svg(bent[std::min(i + 1, KT - 1)]);
  const double length = std::hypot(after.x - before.x, after.y - before.y);
  if (length == 0) return {0, -1};
  SvgPoint normal{(after.y - before.y) / length, -(after.x - before.x) / length};
  // Which side the undeformed leg lies on, judged over the whole leg.
  double towards_undeformed = 0;
  const auto straight = undeformed_points(report);
  for (int k = 0; k < KT; ++k) {
    const SvgPoint from = frame.to_svg(bent[k]);
    const SvgPoint to = frame.to_svg(straight[k]);
    towards_undeformed += normal.x * (to.x - from.x) + normal.y * (to.y - from.y);
  }
  if (towards_undeformed > 0 || (towards_undeformed == 0 && normal.y > 0))
    normal = {-normal.x, -normal.y};
  return normal;
}

void draw_point_numbers(SvgDocument& svg, const DrawingFrame& frame, const LegReport& report) {
  const auto points = deflected_points(report);
  svg.open("g", {{"class", "point-numbers"},
                 {"font-size", n(kPointNumberSize)},
                 {"font-weight", "bold"},
                 {"fill", std::string(kInk)},
                 {"stroke", "#ffffff"},
                 {"stroke-width", "3"},
                 {"paint-order", "stroke"}});
  for (int i = 0; i < KT; ++i) {
    const SvgPoint p = frame.to_svg(points[i]);
    const SvgPoint out = outward_normal(frame, report, i);
    const double distance = kPointNumberOffset + (i == 0 ? kAxleRadius : 0);
    SvgPoint at{p.x + out.x * distance, p.y + out.y * distance + kPointNumberSize * 0.35};
    const std::string number = std::to_string(i + 1);
    if (i == KT - 1)  // keep the root's number clear of the clamp's wall
      at.x = std::max(at.x, p.x + 5 + text_width(number, kPointNumberSize) / 2);
    label(svg, at, "middle", number);
  }
  svg.close("g");
}

void draw_title(SvgDocument& svg, const LegReport& report) {
  svg.element("text",
              {{"x", n(kMargin)},
               {"y", n(kMargin + kTitleSize)},
               {"font-size", n(kTitleSize)},
               {"font-weight", "bold"},
               {"fill", std::string(kInk)}},
              title_text(report.design));
}

void define_stress_gradient(SvgDocument& svg) {
  svg.open("defs", {});
  svg.open("linearGradient",
           {{"id", "stress-scale"}, {"x1", "0"}, {"y1", "1"}, {"x2", "0"}, {"y2", "0"}});
  for (const ColourStop& stop : kStressStops)
    svg.element("stop", {{"offset", n(stop.offset)}, {"stop-color", stop.colour.hex()}});
  svg.close("linearGradient");
  svg.close("defs");
}

void draw_stress_legend(SvgDocument& svg, const Layout& layout) {
  const double bar_top = layout.legend.y + kLegendTitleRoom;
  const double bar_bottom = bar_top + layout.bar_height;
  const double bar_right = layout.legend.x + kBarWidth;
  svg.element("text",
              {{"x", n(layout.legend.x)},
               {"y", n(layout.legend.y + 4)},
               {"font-size", "13"},
               {"font-weight", "bold"},
               {"fill", std::string(kInk)}},
              "|Smax|, кг/мм²");
  svg.element("rect", {{"x", n(layout.legend.x)},
                       {"y", n(bar_top)},
                       {"width", n(kBarWidth)},
                       {"height", n(layout.bar_height)},
                       {"fill", "url(#stress-scale)"},
                       {"stroke", std::string(kAxisColour)}});
  svg.open(
      "g",
      {{"font-size", n(kTickSize)}, {"fill", std::string(kInk)}, {"stroke", std::string(kInk)}});
  for (double value : layout.stresses.ticks()) {
    const double y = bar_bottom - value / layout.stresses.top() * layout.bar_height;
    line(svg, {bar_right, y}, {bar_right + 5, y});
    svg.element("text",
                {{"class", "legend-tick"},
                 {"x", n(bar_right + 9)},
                 {"y", n(y + kTickSize * 0.35)},
                 {"stroke", "none"}},
                decimal_text(value, 3));
  }
  svg.close("g");
}

// The key of the line styles, below the colour bar.
void draw_line_key(SvgDocument& svg, const Layout& layout) {
  const double x = layout.legend.x;
  const double first =
      layout.legend.y + kLegendTitleRoom + layout.bar_height + kKeyGap + kKeyRowGap / 2;
  const auto row_y = [&](int row) { return first + row * kKeyRowGap; };
  svg.element("line", {{"x1", n(x)},
                       {"y1", n(row_y(0))},
                       {"x2", n(x + kKeySampleLength)},
                       {"y2", n(row_y(0))},
                       {"stroke", std::string(kUndeformedColour)},
                       {"stroke-width", "2"},
                       {"stroke-dasharray", "9 6"}});
  svg.element("line", {{"x1", n(x)},
                       {"y1", n(row_y(1))},
                       {"x2", n(x + kKeySampleLength)},
                       {"y2", n(row_y(1))},
                       {"stroke", std::string(kInk)},
                       {"stroke-width", std::string(kDeflectedWidth)}});
  svg.element("circle", {{"cx", n(x + kKeySampleLength / 2)},
                         {"cy", n(row_y(2))},
                         {"r", n(kAxleRadius)},
                         {"fill", "#ffffff"},
                         {"stroke", std::string(kInk)},
                         {"stroke-width", "2.5"}});
  svg.open("g", {{"font-size", "13"}, {"fill", std::string(kInk)}});
  const double text_x = x + kKeySampleLength + 10;
  label(svg, {text_x, row_y(0) + 4.5}, "start", "без нагрузки");
  label(svg, {text_x, row_y(1) + 4.5}, "start", "под нагрузкой");
  label(svg, {text_x, row_y(2) + 4.5}, "start", "ось колеса");
  svg.close("g");
}

void draw_caption(SvgDocument& svg, const std::vector<CaptionLine>& caption, double top) {
  double y = top;
  for (const CaptionLine& line : caption) {
    svg.element("text",
                {{"x", n(kMargin)},
                 {"y", n(y)},
                 {"font-size", n(line.size)},
                 {"fill", std::string(line.colour)}},
                line.text);
    y += kCaptionLineGap;
  }
}

}  // namespace

std::string leg_svg(const LegReport& report) {
  const std::vector<CaptionLine> caption = caption_lines(report);
  const Layout layout = layout_for(report, caption);
  SvgDocument svg(layout.width, layout.height);
  svg.element("title", {}, title_text(report.design));
  define_stress_gradient(svg);
  svg.element("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#ffffff"}});
  svg.open("g", {{"font-family", std::string(kFont)}});
  draw_title(svg, report);
  draw_grid_lines(svg, layout.frame);
  draw_axes(svg, layout.frame);
  draw_tick_labels(svg, layout.frame);
  draw_axis_titles(svg, layout.frame);
  draw_undeformed(svg, layout.frame, report);
  draw_clamp(svg, layout.frame, report);
  draw_deflected(svg, layout, report);
  draw_point_numbers(svg, layout.frame, report);
  draw_stress_legend(svg, layout);
  draw_line_key(svg, layout);
  draw_caption(svg, caption, layout.caption_top);
  svg.close("g");
  return svg.finish();
}

}  // namespace vimtak::plot
