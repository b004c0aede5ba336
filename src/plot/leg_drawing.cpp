/*
 * Draws one or more pictures of a leg on a single SVG sheet. sheet_svg lets layout_for measure all
 * the pictures first, then draws the title, the panels, the legend, the key, the close-up and the
 * notes from the finished Layout. The panels share one grid and scale, so legs can be compared by
 * eye. Text widths are estimated from character counts, so the room reserved in the layout and the
 * offsets used in drawing must be changed together. Later elements cover earlier ones, which makes
 * the order of the draw calls the stacking order.
 */
#include "plot/leg_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "plot/drawing_frame.h"
#include "plot/drawing_style.h"
#include "plot/label_placement.h"
#include "plot/stress_scale.h"
#include "plot/svg_document.h"

namespace vimtak::plot {
namespace {

// Sizes and distances in picture units (CSS pixels).
constexpr double kMargin = 24;
constexpr double kTitleSize = 20;
constexpr double kHeadingSize = 15;
constexpr double kNoteSize = 13;
constexpr double kTableSize = 12;
constexpr double kTickSize = 12;
constexpr double kPointNumberSize = 12;
constexpr double kLineGap = 20;  // between the lines of notes below the sheet
// Also the step between the notes under a panel's tables: layout_for reserves the rows and
// draw_table advances by this same gap.
constexpr double kTableRowGap = 18;
constexpr double kTitleRoom = 50;       // from the top margin to the first panel
constexpr double kHeadingRoom = 26;     // a panel's heading above its grid
// The table, the notes and the heading of a panel start at the left edge of this room, not at the
// grid.
constexpr double kLeftAxisRoom = 62;    // y tick labels and the y axis title
constexpr double kBottomAxisRoom = 56;  // from the grid's bottom to the table's heading
constexpr double kTableColumnGap = 16;  // between a label and its value
constexpr double kTableBlockGap = 28;   // between the answers and the results
constexpr double kPanelGap = 40;
constexpr double kMaxPlotWidth = 860;
constexpr double kMaxPlotHeight = 540;
constexpr double kLegendGap = 44;
constexpr double kBarWidth = 18;
constexpr double kBarHeight = 240;
// This room, the bar's height and kKeyGap are added up both in key_height and in draw_line_key; a
// new term in one sum needs the same term in the other.
constexpr double kLegendTitleRoom = 62;  // from the legend's top to its bar
constexpr double kKeyGap = 34;           // from the bar to the key of line styles
constexpr double kKeyRowGap = 24;
constexpr double kKeySampleLength = 36;
constexpr double kAxleRadius = 8;
constexpr double kPointRadius = 3;
constexpr double kPointNumberOffset = 15;
constexpr double kClampHalfHeight = 32;
constexpr double kHatchLength = 10;
constexpr double kHatchSpacing = 7;
constexpr double kArrowHead = 9;
constexpr double kCloseUpGap = 30;          // from the key to the close-up's caption
constexpr double kCloseUpCaptionRoom = 40;  // the caption's two lines above the view
constexpr double kCloseUpSize = 260;        // the view's largest width and height
// The wheel load's arrow, as a share of the leg's larger extent.
constexpr double kArrowShare = 0.13;
// An estimate of the mean advance of a character, in units of the font size, for
// DejaVu Sans and its like; generous, so that estimated widths are upper bounds.
constexpr double kMeanAdvance = 0.66;
// Bold text is measured by passing text_width a font size multiplied by this factor, while the
// text itself is drawn at its plain size.
constexpr double kBoldWidening = 1.1;
// The line box of a text around its baseline, in units of the font size: DejaVu
// Sans's ascent and descent, which hold every glyph of the picture's texts.
constexpr double kTextAscent = 0.93;
constexpr double kTextDescent = 0.24;
constexpr double kLoadLabelSize = 13;
// The free space kept around the wheel load's label, beyond its white outline.
constexpr double kLabelClearance = 3;
// The steps in which the label's candidate places move up along the arrow.
constexpr double kLabelStep = 4;

constexpr std::string_view kMutedInk = "#555555";
constexpr std::string_view kAxisColour = "#a0a0a0";
constexpr std::string_view kFrameColour = "#c4c4c4";
constexpr std::string_view kUndeformedColour = "#5a5a5a";
constexpr double kUndeformedWidth = 1.8;
constexpr std::string_view kUndeformedDashes = "9 6";
constexpr std::string_view kLoadColour = "#1a3d8f";
constexpr std::string_view kWarningColour = "#b3261e";
constexpr double kDeflectedWidth = 8;  // the dark casing under the colours
// Narrower than the casing of 8, so 1.5 units of dark line stay visible on each side of the
// colour.
constexpr std::string_view kSegmentWidth = "5";

constexpr std::string_view kDrawingNote =
    "Сплошная линия — рессора под нагрузкой, показанной стрелкой, штриховая — без нагрузки; "
    "цвет участка — запас по большему |Smax| на его концах.";
constexpr std::string_view kPointsNote =
    "Точка 1 — ось колеса, 12 — заделка на фюзеляже. Размеры в мм, масштаб по обеим осям "
    "одинаковый.";

// The two columns of a table block. The gap between them belongs to width(), so a caller that
// places something beside the block adds only its own gap.
struct TableColumns {
  double label_width = 0;
  double value_width = 0;
  double width() const { return label_width + kTableColumnGap + value_width; }
};

// What the legend says the colours are measured in.
struct LegendReference {
  // Both flags can be true, when some pictures of the sheet are measured against the ultimate
  // stress and others against the allowable one.
  bool any_allowable = false;
  bool any_ultimate = false;
  bool shared = true;  // every picture has the same reference stress
  double stress = 0;   // that stress, when shared
};

// Everything that has to be known before the first element is written; the draw functions only
// read it. DrawingFrame has no default constructor, so layout_for fills this struct by position: a
// member added or moved here has to be added or moved in that list as well.
struct Layout {
  DrawingFrame frame;  // of the first panel
  int columns = 1;
  double arrow_mm = 0;  // length of the wheel load's arrow
  double heading_room = 0;
  double panel_width = 0;  // the y axis room included
  double panel_height = 0;
  TableColumns answers;
  TableColumns results;
  SvgPoint legend;       // top-left corner of the legend column
  double notes_top = 0;  // baseline of the sheet's first note
  double width = 0;
  double height = 0;
};

// Coordinates and sizes in attributes pass through here, and so do the numbers beside the grid, so
// a change of format shows in the visible text as well as in the geometry.
std::string n(double value) {
  return decimal_text(value);
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), which gives the number
// of code points. "мм" is four bytes and counts as 2; counting bytes would reserve about twice the
// room for the Russian texts.
std::size_t characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Two characters at size 12 give 2 x 0.66 x 12 = 15.84 units.
double text_width(std::string_view utf8, double size) {
  return static_cast<double>(characters(utf8)) * kMeanAdvance * size;
}

// Joins the same three pieces that draw_table_block writes one after the other, so the measured
// text is the drawn one.
std::string value_text(const DesignEntry& entry) {
  return entry.before + entry.printed + entry.after;
}

// Segment I runs from point I to point I + 1; it is coloured by its larger |Smax|.
double segment_stress(const LegPicture& picture, int I) {
  return std::max(std::fabs(picture.stress[I - 1]), std::fabs(picture.stress[I]));
}

// The larger of the width and height, in mm, that the legs of all the pictures cover together,
// loaded and unloaded. One common extent gives the load arrows of all panels the same length.
// Overlays are left out, so a long overlay does not lengthen the arrows.
double leg_extent(std::span<const LegPicture> pictures) {
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  bool first = true;
  for (const LegPicture& picture : pictures) {
    for (const auto* shape : {&picture.undeformed, &picture.deflected}) {
      for (const MmPoint& p : *shape) {
        // The first point seeds all four limits. Starting from the zeros above would count the
        // origin as a point of the leg.
        if (first) x_min = x_max = p.x, y_min = y_max = p.y, first = false;
        x_min = std::min(x_min, p.x), x_max = std::max(x_max, p.x);
        y_min = std::min(y_min, p.y), y_max = std::max(y_max, p.y);
      }
    }
  }
  return std::max(x_max - x_min, y_max - y_min);
}

// The arrow stands below the axle and pushes it upwards: its tail, in mm.
MmPoint arrow_tail(const LegPicture& picture, double arrow_mm) {
  return {picture.deflected[0].x, picture.deflected[0].y - arrow_mm};
}

// The columns of a block of the table, wide enough for every picture's rows; a
// heading wider than the block widens its value column.
TableColumns columns_of(std::span<const LegPicture> pictures,
                        std::vector<DesignEntry> LegPicture::*entries,
                        std::string LegPicture::*heading) {
  TableColumns columns;
  double heading_width = 0;
  for (const LegPicture& picture : pictures) {
    heading_width =
        std::max(heading_width, text_width(picture.*heading, kTableSize * kBoldWidening));
    for (const DesignEntry& entry : picture.*entries) {
      columns.label_width = std::max(columns.label_width, text_width(entry.label, kTableSize));
      columns.value_width =
          std::max(columns.value_width, text_width(value_text(entry), kTableSize));
    }
  }
  // With labels 60 wide, values 40 and a heading of 130, the value column grows to 130 - 60 - 16 =
  // 54, and the block is then as wide as its heading.
  columns.value_width =
      std::max(columns.value_width, heading_width - columns.label_width - kTableColumnGap);
  return columns;
}

// Declared ahead because table_rows calls it before its definition.
std::size_t more_table_rows(const LegPicture& picture);

// The rows to reserve in every panel: those of the picture that needs the most. The inputs and the
// results stand side by side, so the longer of the two counts, and the further blocks stand below
// them. With 8 inputs, 11 results and one further block of 3 entries, a picture needs 11 + 5 = 16
// rows.
std::size_t table_rows(std::span<const LegPicture> pictures) {
  std::size_t rows = 0;
  for (const LegPicture& picture : pictures)
    rows = std::max(
        rows, std::max(picture.inputs.size(), picture.results.size()) + more_table_rows(picture));
  return rows;
}

// The rows of the further blocks, each with its heading and a row of space above.
std::size_t more_table_rows(const LegPicture& picture) {
  std::size_t rows = 0;
  for (const TableBlock& block : picture.more_tables) rows += block.entries.size() + 2;
  return rows;
}

// Measures one block on its own, unlike columns_of, which shares its columns between pictures.
// Both layout_for and draw_table call it, so the reserved width and the drawn columns agree.
TableColumns block_columns(const TableBlock& block) {
  TableColumns columns;
  for (const DesignEntry& entry : block.entries) {
    columns.label_width = std::max(columns.label_width, text_width(entry.label, kTableSize));
    columns.value_width = std::max(columns.value_width, text_width(value_text(entry), kTableSize));
  }
  columns.value_width =
      std::max(columns.value_width, text_width(block.heading, kTableSize * kBoldWidening) -
                                        columns.label_width - kTableColumnGap);
  return columns;
}

// The notes are counted like the table's rows: the picture with the most notes sets the room in
// every panel.
std::size_t note_rows(std::span<const LegPicture> pictures) {
  std::size_t rows = 0;
  for (const LegPicture& picture : pictures) rows = std::max(rows, picture.notes.size());
  return rows;
}

double notes_width(std::span<const LegPicture> pictures) {
  double width = 0;
  for (const LegPicture& picture : pictures) {
    for (const PictureNote& note : picture.notes)
      width = std::max(width, text_width(note.text, kNoteSize));
  }
  return width;
}

// Needs at least one picture, because the first one supplies the stress that the others are
// compared with.
LegendReference legend_reference(std::span<const LegPicture> pictures) {
  LegendReference reference;
  reference.stress = pictures.front().reference_stress;
  for (const LegPicture& picture : pictures) {
    (picture.reference_is_ultimate ? reference.any_ultimate : reference.any_allowable) = true;
    // The comparison is exact: references that differ in their last digit already remove the
    // column of stresses from the legend.
    if (picture.reference_stress != reference.stress) reference.shared = false;
  }
  // Equal numbers of different kinds are not a shared reference either, since one symbol could not
  // name them both.
  if (reference.any_ultimate && reference.any_allowable) reference.shared = false;
  return reference;
}

// The legend's words for the margin the colours show, and for the reference.
std::string_view margin_words(const LegendReference& reference) {
  // The order of the tests matters. Without an allowable stress every reference is ultimate; past
  // that line an ultimate one means a mixed sheet; what remains is a sheet of allowable stresses.
  if (!reference.any_allowable) return "σв / |Smax| (максимальная работа)";
  if (reference.any_ultimate) return "η = [σ] / |Smax| или σв / |Smax|";
  return "η = [σ] / |Smax|, [σ] = σв/f";
}

// Wide enough for the bar and its labels, the subtitle and the key's names.
double legend_width(const LegendReference& reference, std::span<const LegPicture> pictures) {
  // The 150 units stand for the tick marks and the two columns of numbers to the right of the bar.
  // The overlays' names are measured from the first picture, which is also the one whose overlays
  // the key lists.
  double width = std::max(kBarWidth + 150, text_width(margin_words(reference), 12));
  for (const Overlay& overlay : pictures.front().overlays)
    width = std::max(width, kKeySampleLength + 10 + text_width(overlay.name, 13));
  // The close-up is optional and taken from the first picture. It hangs below the key in the same
  // column, so its size and its bold caption can widen that column.
  if (const auto& close_up = pictures.front().close_up)
    width = std::max({width, kCloseUpSize, text_width(close_up->caption, 13 * kBoldWidening)});
  return width;
}

// The key's height, without the close-up below it.
double key_height(std::span<const LegPicture> pictures) {
  // The 4 stands for the fixed rows of draw_line_key: the leg without load, the leg under load,
  // the axle and the arrow. With two overlays the height is 62 + 240 + 34 + 6 x 24 = 480. A fifth
  // fixed row would need a 5 here.
  std::size_t overlays = 0;
  for (const LegPicture& picture : pictures) overlays = std::max(overlays, picture.overlays.size());
  return kLegendTitleRoom + kBarHeight + kKeyGap + static_cast<double>(4 + overlays) * kKeyRowGap;
}

double legend_height(std::span<const LegPicture> pictures) {
  // With a close-up the column grows by 30 + 40 + 260 = 330. The view's largest height is
  // reserved, although its frame may come out lower.
  const double close_up =
      pictures.front().close_up ? kCloseUpGap + kCloseUpCaptionRoom + kCloseUpSize : 0;
  return key_height(pictures) + close_up;
}

// Works from the inside outwards: the arrow's length, the common frame, the tables, one panel, the
// grid of panels, the legend beside them and at last the sheet. Each stage uses sizes fixed by the
// one before. Precondition: at least one picture.
Layout layout_for(std::span<const LegPicture> pictures, std::string_view title) {
  // Needed before the frame, because the arrows' tails are among the points the frame is made
  // around. A leg extent of 800 mm gives an arrow of 104 mm.
  const double arrow_mm = kArrowShare * leg_extent(pictures);
  std::vector<MmPoint> points;
  bool headings = false;
  for (const LegPicture& picture : pictures) {
    points.insert(points.end(), picture.undeformed.begin(), picture.undeformed.end());
    points.insert(points.end(), picture.deflected.begin(), picture.deflected.end());
    // Without the tails the grid could end above the foot of an arrow.
    points.push_back(arrow_tail(picture, arrow_mm));
    for (const Overlay& overlay : picture.overlays)
      points.insert(points.end(), overlay.points.begin(), overlay.points.end());
    headings = headings || !picture.heading.empty();
  }
  // One picture with a heading makes room in every panel, so the grids of a row stay level with
  // each other.
  const double heading_room = headings ? kHeadingRoom : 0;
  const SvgPoint corner{kMargin + kLeftAxisRoom, kMargin + kTitleRoom + heading_room};
  // The members from panel_width on are placeholders that the statements below fill in. More than
  // one picture gives two columns, so a sheet of two is one row.
  Layout layout{DrawingFrame::around(points, corner, kMaxPlotWidth, kMaxPlotHeight),
                pictures.size() > 1 ? 2 : 1,
                arrow_mm,
                heading_room,
                0,
                0,
                {},
                {},
                {},
                0,
                0,
                0};
  layout.answers = columns_of(pictures, &LegPicture::inputs, &LegPicture::inputs_heading);
  layout.results = columns_of(pictures, &LegPicture::results, &LegPicture::results_heading);
  const double table_width = layout.answers.width() + kTableBlockGap + layout.results.width();
  double heading_width = 0;
  for (const LegPicture& picture : pictures)
    heading_width = std::max(heading_width, text_width(picture.heading, kHeadingSize));
  double more_width = 0;
  for (const LegPicture& picture : pictures)
    for (const TableBlock& block : picture.more_tables)
      more_width = std::max(more_width, block_columns(block).width());
  // A panel's heading starts at the panel's left edge, so the axis room, added once for the whole
  // maximum, is first taken off its width. The tables and the notes start at that edge too, but
  // keep the axis room as spare space on their right.
  layout.panel_width =
      kLeftAxisRoom + std::max({layout.frame.width(), table_width, more_width,
                                notes_width(pictures), heading_width - kLeftAxisRoom});
  // The added 1 is the row of the headings above the inputs and results. With 11 table rows and 2
  // notes, the space below the grid is 56 + 12 x 18 + 2 x 18 = 308. draw_table steps through the
  // same rows, so a row added there must be counted here.
  layout.panel_height = layout.heading_room + layout.frame.height() + kBottomAxisRoom +
                        static_cast<double>(table_rows(pictures) + 1) * kTableRowGap +
                        static_cast<double>(note_rows(pictures)) * kTableRowGap;
  const auto columns = static_cast<std::size_t>(layout.columns);
  // Division rounded up: three pictures in two columns give (3 + 1) / 2 = 2 rows, the last one
  // half filled.
  const int rows = static_cast<int>((pictures.size() + columns - 1) / columns);
  const double panels_width =
      layout.columns * layout.panel_width + (layout.columns - 1) * kPanelGap;
  const double panels_height = rows * layout.panel_height + (rows - 1) * kPanelGap;
  const double panels_top = kMargin + kTitleRoom;
  // To the right of the last panel column and level with the top of the first grid, not with the
  // headings.
  layout.legend = {kMargin + panels_width + kLegendGap, panels_top + layout.heading_room};
  // Whichever reaches lower, the panels or the legend column with its close-up, decides where the
  // sheet's notes begin.
  const double drawing_bottom =
      std::max(panels_top + panels_height, layout.legend.y + legend_height(pictures));
  layout.notes_top = drawing_bottom + kLineGap;
  layout.width = layout.legend.x + legend_width(legend_reference(pictures), pictures) + kMargin;
  // The title and the two notes run across the whole sheet from the left margin, so a long one can
  // make the sheet wider than its panels and legend.
  layout.width =
      std::max(layout.width, 2 * kMargin + text_width(title, kTitleSize * kBoldWidening));
  for (std::string_view note : {kDrawingNote, kPointsNote})
    layout.width = std::max(layout.width, 2 * kMargin + text_width(note, kNoteSize));
  // notes_top is the first note's baseline; one kLineGap leads to the second and then the margin
  // follows. A third note in draw_notes would need another kLineGap here.
  layout.height = layout.notes_top + kLineGap + kMargin;
  return layout;
}

// The frame of panel `k`: the first panel's grid and scale, moved to its place.
DrawingFrame panel_frame(const Layout& layout, std::size_t k) {
  // Panels fill the sheet row by row. With two columns, k = 3 is the second panel of the second
  // row. Only the corner changes, so a point in mm has the same place within each panel's grid.
  const auto columns = static_cast<std::size_t>(layout.columns);
  const std::size_t whole_rows = k / columns;  // the panels above k
  const auto column = static_cast<double>(k % columns);
  const auto row = static_cast<double>(whole_rows);
  const SvgPoint first = layout.frame.corner();
  return layout.frame.moved_to({first.x + column * (layout.panel_width + kPanelGap),
                                first.y + row * (layout.panel_height + kPanelGap)});
}

// A template because it is called with the legs' points as well as with an overlay's. Writes "x,y"
// pairs separated by spaces, the form of an SVG points attribute, and an empty text for no points.
template <typename Points>
std::string points_attribute(const DrawingFrame& frame, const Points& points) {
  std::string text;
  for (const MmPoint& point : points) {
    const SvgPoint p = frame.to_svg(point);
    if (!text.empty()) text += ' ';
    text += n(p.x) + "," + n(p.y);
  }
  return text;
}

// Carries no stroke of its own: colour and width come from the group open around the call. Outside
// a group with a stroke the line would be invisible, as SVG's default stroke is none.
void line(SvgDocument& svg, SvgPoint a, SvgPoint b) {
  svg.element("line", {{"x1", n(a.x)}, {"y1", n(a.y)}, {"x2", n(b.x)}, {"y2", n(b.y)}});
}

// The anchor says which part of the text lies at the given x: "start", "middle" or "end". The y is
// the baseline. Size and colour come from the group around it.
void label(SvgDocument& svg, SvgPoint at, std::string_view anchor, std::string_view text) {
  svg.element("text", {{"x", n(at.x)}, {"y", n(at.y)}, {"text-anchor", std::string(anchor)}}, text);
}

// The grid's limits are whole steps, but their quotient can fall a hair short: 0.3 / 0.1 is
// 2.9999999999999996 in binary. Truncation would lose the last line there, rounding gives 3.
int steps_across(double from, double to, double step) {
  return static_cast<int>(std::lround((to - from) / step));
}

void draw_grid_lines(SvgDocument& svg, const DrawingFrame& frame) {
  const MmBox& g = frame.grid();
  svg.open("g", {{"class", "grid"}, {"stroke", std::string(kGridColour)}, {"stroke-width", "1"}});
  // Runs strictly between the borders, because draw_axes draws the border as a rectangle.
  for (int k = 1; k < steps_across(g.x_min, g.x_max, frame.step()); ++k) {
    // Each position is computed from k and not by repeated addition, so rounding errors do not add
    // up across the grid.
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
  // The tests are strict: an axis that lies on the border is left to the rectangle. drawn_on_panel
  // repeats these two tests and the width of 1.2, so that labels avoid the axes actually drawn.
  if (g.x_min < 0 && g.x_max > 0) line(svg, frame.to_svg({0, g.y_min}), frame.to_svg({0, g.y_max}));
  if (g.y_min < 0 && g.y_max > 0) line(svg, frame.to_svg({g.x_min, 0}), frame.to_svg({g.x_max, 0}));
  svg.close("g");
  const SvgPoint corner = frame.corner();
  // Stands outside the group above, so it has to bring its own stroke; with fill none it leaves
  // the grid visible.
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
  // Unlike the grid lines, the labels include both borders, hence from 0 up to and including the
  // last step.
  for (int k = 0; k <= steps_across(g.x_min, g.x_max, frame.step()); ++k) {
    const double x = g.x_min + k * frame.step();
    // Only the x of the converted point is used, so the 0 given for y has no effect.
    label(svg, {frame.to_svg({x, 0}).x, bottom + kTickSize + 6}, "middle", n(x));
  }
  for (int k = 0; k <= steps_across(g.y_min, g.y_max, frame.step()); ++k) {
    const double y = g.y_min + k * frame.step();
    // The baseline is lowered by about a third of the font size, which centres the digits on their
    // grid line. The same 0.35 is used for the point numbers and the legend's ticks.
    label(svg, {frame.corner().x - 7, frame.to_svg({0, y}).y + kTickSize * 0.35}, "end", n(y));
  }
  svg.close("g");
}

void draw_axis_titles(SvgDocument& svg, const DrawingFrame& frame) {
  const SvgPoint corner = frame.corner();
  // The baseline 38 units below the grid lies between the tick labels at 18 and the table's
  // headings at 56.
  const SvgPoint z_title{corner.x + frame.width() / 2, corner.y + frame.height() + 38};
  const SvgPoint y_title{corner.x - kLeftAxisRoom + 14, corner.y + frame.height() / 2};
  svg.open("g", {{"class", "axis-titles"}, {"font-size", "13"}, {"fill", std::string(kInk)}});
  label(svg, z_title, "middle", "z, мм");
  // Turned about its own anchor point, so "middle" centres the text along the grid's height.
  // Rotation about the origin would throw it off its place.
  svg.element("text",
              {{"x", n(y_title.x)},
               {"y", n(y_title.y)},
               {"text-anchor", "middle"},
               {"transform", "rotate(-90 " + n(y_title.x) + " " + n(y_title.y) + ")"}},
              "y, мм");
  svg.close("g");
}

// The dashed leg without load, drawn above the loaded one so that it shows where
// the two lie on each other (near the root).
void draw_undeformed(SvgDocument& svg, const DrawingFrame& frame, const LegPicture& picture) {
  const std::string colour(kUndeformedColour);
  svg.element("polyline", {{"class", "leg-undeformed"},
                           {"points", points_attribute(frame, picture.undeformed)},
                           {"fill", "none"},
                           {"stroke", colour},
                           {"stroke-width", n(kUndeformedWidth)},
                           {"stroke-dasharray", std::string(kUndeformedDashes)}});
  // Index 0 holds point 1, the axle.
  const SvgPoint axle = frame.to_svg(picture.undeformed[0]);
  svg.element("circle", {{"class", "axle-undeformed"},
                         {"cx", n(axle.x)},
                         {"cy", n(axle.y)},
                         {"r", n(kAxleRadius)},
                         {"fill", "none"},
                         {"stroke", colour},
                         {"stroke-width", "1.5"},
                         {"stroke-dasharray", "4 3"}});
}

// The text shown for a segment when a viewer points at it. The ratio is reference over stress, so
// a reference of 90 and a stress of 60 give 1.50. A stress of zero has no finite ratio and shows
// an infinity sign, which also avoids the division.
std::string segment_title(const LegPicture& picture, const StressScale& scale, int I) {
  const double stress = segment_stress(picture, I);
  return "Участок " + std::to_string(I) + "–" + std::to_string(I + 1) +
         ": |Smax| = " + fixed_text(stress, 1) + " кг/мм², " +
         (picture.reference_is_ultimate ? "σв/|Smax| = " : "η = [σ]/|Smax| = ") +
         (stress > 0 ? fixed_text(scale.reference() / stress, 2) : std::string("∞"));
}

void draw_segments(SvgDocument& svg, const DrawingFrame& frame, const LegPicture& picture) {
  const StressScale scale(picture.reference_stress);
  // Segment 1, from the axle to point 2, is skipped and keeps the dark line of draw_deflected.
  // With twelve points the coloured segments are 2 to 11. Each round cap reaches a little past its
  // point, and the later segment lies on top there.
  for (int I = 2; I <= KT - 1; ++I) {
    const SvgPoint a = frame.to_svg(picture.deflected[I - 1]);
    const SvgPoint b = frame.to_svg(picture.deflected[I]);
    // Opened and closed rather than written as one element, because the title has to be a child of
    // the line to belong to it.
    svg.open("line", {{"class", "segment"},
                      {"x1", n(a.x)},
                      {"y1", n(a.y)},
                      {"x2", n(b.x)},
                      {"y2", n(b.y)},
                      {"stroke", scale.colour(segment_stress(picture, I)).hex()},
                      {"stroke-width", std::string(kSegmentWidth)},
                      {"stroke-linecap", "round"}});
    svg.element("title", {}, segment_title(picture, scale, I));
    svg.close("line");
  }
}

void draw_point_marks(SvgDocument& svg, const DrawingFrame& frame, const LegPicture& picture) {
  svg.open("g", {{"class", "point-marks"},
                 {"fill", "#ffffff"},
                 {"stroke", std::string(kInk)},
                 {"stroke-width", "1.2"}});
  // Starts at index 1, since the axle gets its own larger mark from draw_axle.
  for (int i = 1; i < KT; ++i) {
    const SvgPoint p = frame.to_svg(picture.deflected[i]);
    svg.element("circle", {{"cx", n(p.x)}, {"cy", n(p.y)}, {"r", n(kPointRadius)}});
  }
  svg.close("g");
}

// The solid deflected leg: a dark line through all twelve points (the axle stub
// stays plain) and the coloured spring segments over it.
void draw_deflected(SvgDocument& svg, const DrawingFrame& frame, const LegPicture& picture) {
  svg.element("polyline", {{"class", "leg-deflected"},
                           {"points", points_attribute(frame, picture.deflected)},
                           {"fill", "none"},
                           {"stroke", std::string(kInk)},
                           {"stroke-width", n(kDeflectedWidth)},
                           {"stroke-linejoin", "round"},
                           {"stroke-linecap", "round"}});
  draw_segments(svg, frame, picture);
}

void draw_overlays(SvgDocument& svg, const DrawingFrame& frame, const LegPicture& picture) {
  for (const Overlay& overlay : picture.overlays) {
    // An overlay without points draws nothing in the panel but still has its row in the key.
    if (overlay.points.empty()) continue;
    // An empty dash pattern is written as "none", which is SVG's word for a solid line.
    svg.open("polyline",
             {{"class", "overlay"},
              {"points", points_attribute(frame, overlay.points)},
              {"fill", "none"},
              {"stroke", overlay.style.colour},
              {"stroke-width", n(overlay.style.width)},
              {"stroke-dasharray",
               overlay.style.dasharray.empty() ? std::string("none") : overlay.style.dasharray},
              {"stroke-linejoin", "round"}});
    svg.element("title", {}, overlay.name);
    svg.close("polyline");
  }
}

// The white filling hides the ends of the lines that meet at the axle, so this has to be called
// after the legs are drawn.
void draw_axle(SvgDocument& svg, SvgPoint axle) {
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

// An arrow pointing up, its tip at `tip`.
void draw_arrow(SvgDocument& svg, SvgPoint tail, SvgPoint tip) {
  const std::string colour(kLoadColour);
  // The shaft stops 0.8 x 9 = 7.2 units below the tip, inside the head. Drawn up to the tip, its
  // blunt end of 2.5 units would stick out beside the point.
  svg.element("line", {{"x1", n(tail.x)},
                       {"y1", n(tail.y)},
                       {"x2", n(tip.x)},
                       {"y2", n(tip.y + kArrowHead * 0.8)},
                       {"stroke", colour},
                       {"stroke-width", "2.5"}});
  svg.element("polygon", {{"points", n(tip.x) + "," + n(tip.y) + " " + n(tip.x - kArrowHead / 2) +
                                         "," + n(tip.y + kArrowHead) + " " +
                                         n(tip.x + kArrowHead / 2) + "," + n(tip.y + kArrowHead)},
                          {"fill", colour}});
}

// A unit vector across the deflected leg at point i (0-based), on the side away
// from the undeformed leg, in picture coordinates.
SvgPoint outward_normal(const DrawingFrame& frame, const LegPicture& picture, int i) {
  const auto& bent = picture.deflected;
  // The direction of the leg is taken between the two neighbours of point i. At the ends the index
  // is clamped, so there it runs from the end point to its only neighbour.
  const SvgPoint before = frame.to_svg(bent[std::max(i - 1, 0)]);
  const SvgPoint after = frame.to_svg(bent[std::min(i + 1, KT - 1)]);
  const double length = std::hypot(after.x - before.x, after.y - before.y);
  // When the two neighbours coincide there is no direction to divide by; the normal then points
  // straight up in the picture.
  if (length == 0) return {0, -1};
  // A quarter turn of the direction: a leg running to the right, (1, 0), gives (0, -1), which is
  // up because the picture's y grows downwards.
  SvgPoint normal{(after.y - before.y) / length, -(after.x - before.x) / length};
  // Which side the undeformed leg lies on, judged over the whole leg.
  double towards_undeformed = 0;
  // Adds up how far each point's way to its unloaded place goes along the normal. The sum over the
  // whole leg is used because near the clamp the two legs almost coincide and a single point could
  // not tell the side.
  for (int k = 0; k < KT; ++k) {
    const SvgPoint from = frame.to_svg(bent[k]);
    const SvgPoint to = frame.to_svg(picture.undeformed[k]);
    towards_undeformed += normal.x * (to.x - from.x) + normal.y * (to.y - from.y);
  }
  // A positive sum means the normal points towards the undeformed leg, so it is turned round. On
  // an exact tie, as when both legs are the same, the side that is up in the picture is taken.
  if (towards_undeformed > 0 || (towards_undeformed == 0 && normal.y > 0))
    normal = {-normal.x, -normal.y};
  return normal;
}

// Where the number of each point stands: the middle of its baseline, beside the
// point on the side away from the undeformed leg.
std::array<SvgPoint, KT> point_number_places(const DrawingFrame& frame, const LegPicture& picture) {
  std::array<SvgPoint, KT> places{};
  for (int i = 0; i < KT; ++i) {
    const SvgPoint p = frame.to_svg(picture.deflected[i]);
    const SvgPoint out = outward_normal(frame, picture, i);
    // Point 1 needs 15 + 8 = 23 units to clear the axle circle.
    const double distance = kPointNumberOffset + (i == 0 ? kAxleRadius : 0);
    SvgPoint at{p.x + out.x * distance, p.y + out.y * distance + kPointNumberSize * 0.35};
    // "12" at size 12 is estimated at 15.84 units, so its middle goes at least 5 + 7.92 = 12.92 to
    // the right of the wall. Its left edge then stays 5 units away.
    if (i == KT - 1)  // keep the root's number clear of the clamp's wall
      at.x = std::max(at.x, p.x + 5 + text_width(std::to_string(KT), kPointNumberSize) / 2);
    places[i] = at;
  }
  return places;
}

// The line box of a text of `width` whose baseline starts at `at`.
SvgBox text_box(SvgPoint at, double width, double size) {
  // The picture's y grows downwards, so the ascent is subtracted. A baseline of 100 at size 13
  // gives a box from 87.91 to 103.12.
  return {at.x, at.y - kTextAscent * size, at.x + width, at.y + kTextDescent * size};
}

void draw_point_numbers(SvgDocument& svg, const DrawingFrame& frame, const LegPicture& picture) {
  // With paint-order "stroke" the white outline is painted under the filling, so the digits keep
  // their full weight and stand out from the lines behind them.
  svg.open("g", {{"class", "point-numbers"},
                 {"font-size", n(kPointNumberSize)},
                 {"font-weight", "bold"},
                 {"fill", std::string(kInk)},
                 {"stroke", "#ffffff"},
                 {"stroke-width", "3"},
                 {"paint-order", "stroke"}});
  const auto places = point_number_places(frame, picture);
  for (int i = 0; i < KT; ++i) label(svg, places[i], "middle", std::to_string(i + 1));
  svg.close("g");
}

// Where the clamp's wall and hatching lie.
SvgBox clamp_box(const DrawingFrame& frame, const LegPicture& picture) {
  // The last point is the root. The box reaches the hatching's length to the left and 1.5 to the
  // right, half the wall's stroke of 3.
  const SvgPoint root = frame.to_svg(picture.deflected[KT - 1]);
  return {root.x - kHatchLength, root.y - kClampHalfHeight, root.x + 1.5,
          root.y + kClampHalfHeight};
}

// The arrow of the wheel load: its tail and the tip that touches the axle circle.
std::pair<SvgPoint, SvgPoint> wheel_load_arrow(const DrawingFrame& frame, const LegPicture& picture,
                                               double arrow_mm) {
  // The axle circle's outer edge lies at 8 + 1.25 = 9.25 from its centre. The tip stops at 9.5, so
  // the arrow meets the circle without running under it.
  const SvgPoint axle = frame.to_svg(picture.deflected[0]);
  return {frame.to_svg(arrow_tail(picture, arrow_mm)), {axle.x, axle.y + kAxleRadius + 1.5}};
}

// Everything of a panel's drawing that a label must keep clear of, but the light
// grid behind it all: the axes, the legs and the overlays, the axle and the point
// marks, the arrow, the clamp and the point numbers.
Obstacles drawn_on_panel(const DrawingFrame& frame, const LegPicture& picture, double arrow_mm) {
  // Has to follow the draw functions by hand: a line or mark added to the panel is avoided by the
  // label only once it is added here too, with the same width. The grid lines, tick labels and
  // axis titles are not among the obstacles.
  Obstacles drawn;
  const MmBox& g = frame.grid();
  if (g.x_min < 0 && g.x_max > 0)
    drawn.add(Stroke{frame.to_svg({0, g.y_min}), frame.to_svg({0, g.y_max}), 1.2});
  if (g.y_min < 0 && g.y_max > 0)
    drawn.add(Stroke{frame.to_svg({g.x_min, 0}), frame.to_svg({g.x_max, 0}), 1.2});
  // The obstacles are in picture units, so each line is converted from mm before its pieces are
  // added.
  const auto in_picture = [&](std::span<const MmPoint> points) {
    std::vector<SvgPoint> drawn_points;
    for (const MmPoint& p : points) drawn_points.push_back(frame.to_svg(p));
    return drawn_points;
  };
  drawn.add_line(in_picture(picture.deflected), kDeflectedWidth);
  drawn.add_line(in_picture(picture.undeformed), kUndeformedWidth);
  for (const Overlay& overlay : picture.overlays)
    drawn.add_line(in_picture(overlay.points), overlay.style.width);
  // Circles count with half of their stroke: 1.5 / 2 for the dashed axle here, 2.5 / 2 for the
  // solid one and 1.2 / 2 for the point marks below.
  drawn.add(Disc{frame.to_svg(picture.undeformed[0]), kAxleRadius + 0.75});
  drawn.add(Disc{frame.to_svg(picture.deflected[0]), kAxleRadius + 1.25});
  for (int i = 1; i < KT; ++i)
    drawn.add(Disc{frame.to_svg(picture.deflected[i]), kPointRadius + 0.6});
  const auto [tail, tip] = wheel_load_arrow(frame, picture, arrow_mm);
  // The shaft is taken right up to the tip, a little longer than it is drawn; the head is covered
  // by the box that follows.
  drawn.add(Stroke{tail, tip, 2.5});
  drawn.add(SvgBox{tip.x - kArrowHead / 2, tip.y, tip.x + kArrowHead / 2, tip.y + kArrowHead});
  drawn.add(clamp_box(frame, picture));
  const auto places = point_number_places(frame, picture);
  for (int i = 0; i < KT; ++i) {
    // The numbers are drawn centred on their places, so the box starts half a width to the left.
    const double width = text_width(std::to_string(i + 1), kPointNumberSize * kBoldWidening);
    drawn.add(text_box({places[i].x - width / 2, places[i].y}, width, kPointNumberSize));
  }
  return drawn;
}

// The box of the wheel load's label: beside the arrow's tail where nothing drawn
// crosses it, else higher up beside the arrow, left or right of it, else below the
// tail, else the nearest free place within the grid.
SvgBox wheel_load_label_box(const DrawingFrame& frame, const LegPicture& picture, double arrow_mm) {
  // Named points, not a structured binding: the lambdas below capture them.
  const auto arrow = wheel_load_arrow(frame, picture, arrow_mm);
  const SvgPoint tail = arrow.first;
  const SvgPoint tip = arrow.second;
  // One width serves every candidate, which gives them the single size that place_label expects.
  const double width = text_width(picture.load_label, kLoadLabelSize * kBoldWidening);
  const double gap = 8;  // from the arrow's shaft
  const auto left_at = [&](double baseline) {
    return text_box({tail.x - gap - width, baseline}, width, kLoadLabelSize);
  };
  const auto right_at = [&](double baseline) {
    return text_box({tail.x + gap, baseline}, width, kLoadLabelSize);
  };
  std::vector<SvgBox> candidates;
  // The baseline at which the bottom of the label's box lies 8 units above the arrow's tip, close
  // to the level of the axle's centre. Higher places would no longer read as belonging to the
  // arrow.
  const double highest = tip.y - kAxleRadius - kTextDescent * kLoadLabelSize;
  // At each height the left place is tried before the right one, and lower places before higher
  // ones. For an arrow 100 units long this gives 28 heights and so 56 candidates.
  for (double baseline = tail.y - 2; baseline >= highest; baseline -= kLabelStep) {
    candidates.push_back(left_at(baseline));
    candidates.push_back(right_at(baseline));
  }
  // Added unconditionally, so the list is never empty, as place_label requires. The ascent is
  // added to the baseline so that the top of the box, not the baseline, lies 8 units below the
  // tail.
  candidates.push_back(text_box({tail.x - width / 2, tail.y + gap + kTextAscent * kLoadLabelSize},
                                width, kLoadLabelSize));
  const SvgPoint corner = frame.corner();
  const SvgBox grid{corner.x, corner.y, corner.x + frame.width(), corner.y + frame.height()};
  // The grid is shrunk by 2 units on each side, which keeps the label off the border line.
  return place_label(candidates, drawn_on_panel(frame, picture, arrow_mm), grid.widened(-2),
                     kLabelClearance);
}

// The design wheel load pushing the wheel upwards: an arrow from below whose tip
// touches the axle circle, labelled with the load where no line crosses the label.
void draw_wheel_load(SvgDocument& svg, const DrawingFrame& frame, const LegPicture& picture,
                     double arrow_mm) {
  // The arrow depends only on the frame and the picture, so this call and the one behind the
  // label's box give the same tail and tip.
  const auto [tail, tip] = wheel_load_arrow(frame, picture, arrow_mm);
  svg.open("g", {{"class", "wheel-load"}});
  draw_arrow(svg, tail, tip);
  svg.close("g");
  // The label's box is an upper bound of the text's: the text keeps to the side of
  // the box next to the arrow.
  const SvgBox box = wheel_load_label_box(frame, picture, arrow_mm);
  // The side is read off the chosen box, since place_label may return a lattice place that is none
  // of the candidates. A box that spans the tail's x is on neither side, and its text is centred.
  const bool left = box.right <= tail.x;
  const bool right = box.left >= tail.x;
  const double x = left ? box.right : right ? box.left : box.centre().x;
  svg.element("text",
              {{"class", "wheel-load-label"},
               {"x", n(x)},
               {"y", n(box.bottom - kTextDescent * kLoadLabelSize)},
               {"text-anchor", left    ? "end"
                               : right ? "start"
                                       : "middle"},
               {"font-size", n(kLoadLabelSize)},
               {"font-weight", "bold"},
               {"fill", std::string(kLoadColour)},
               {"stroke", "#ffffff"},
               {"stroke-width", "3"},
               {"paint-order", "stroke"}},
              picture.load_label);
}

// The root held in the fuselage: a wall through the root point with hatching on the
// fuselage's side (x < 0).
void draw_clamp(SvgDocument& svg, const DrawingFrame& frame, const LegPicture& picture) {
  const SvgPoint root = frame.to_svg(picture.deflected[KT - 1]);
  const SvgBox box = clamp_box(frame, picture);
  const double top = box.top;
  const double bottom = box.bottom;
  svg.open("g", {{"class", "clamp"}, {"stroke", std::string(kInk)}, {"stroke-width", "1.2"}});
  // Each stroke falls to the left by as much as it goes down. Over the wall's 64 units they start
  // at 0, 7 and so on up to 49, eight in all, since one at 56 would end below the wall. The 0.01
  // keeps rounding from dropping a stroke that just fits.
  for (double y = top; y + kHatchLength <= bottom + 0.01; y += kHatchSpacing)
    line(svg, {root.x, y}, {root.x - kHatchLength, y + kHatchLength});
  svg.close("g");
  // Drawn after the hatching, so the wall covers the strokes' starting points.
  svg.element("line", {{"x1", n(root.x)},
                       {"y1", n(top)},
                       {"x2", n(root.x)},
                       {"y2", n(bottom)},
                       {"stroke", std::string(kInk)},
                       {"stroke-width", "3"}});
}

// The position is the baseline of the heading at the block's left edge. The caller opens the group
// that sets the font size, which must be kTableSize, because the columns were measured at that
// size.
void draw_table_block(SvgDocument& svg, const std::vector<DesignEntry>& entries,
                      const TableColumns& columns, std::string_view heading, SvgPoint at) {
  svg.element(
      "text",
      {{"x", n(at.x)}, {"y", n(at.y)}, {"font-weight", "bold"}, {"fill", std::string(kInk)}},
      heading);
  // One x for all rows: the values are left-aligned beside the widest label, also when that label
  // belongs to another picture of the sheet.
  const double value_x = at.x + columns.label_width + kTableColumnGap;
  double y = at.y;
  for (const DesignEntry& entry : entries) {
    // Advanced before drawing, so the first entry stands one row below the heading.
    y += kTableRowGap;
    svg.element(
        "text",
        {{"class", "design-label"}, {"x", n(at.x)}, {"y", n(y)}, {"fill", std::string(kMutedInk)}},
        entry.label);
    // data-name lets a reader of the SVG find a value by its entry's name instead of by its
    // position. The number itself is a separate piece marked "printed", apart from the text before
    // and after it; an empty one gets no mark.
    svg.element("text",
                {{"class", "design-value"},
                 {"data-name", entry.name},
                 {"x", n(value_x)},
                 {"y", n(y)},
                 {"fill", std::string(kInk)}},
                {{"", entry.before},
                 {entry.printed.empty() ? "" : "printed", entry.printed},
                 {"", entry.after}});
  }
}

void draw_table(SvgDocument& svg, const Layout& layout, const DrawingFrame& frame,
                const LegPicture& picture) {
  // The table starts at the panel's left edge, below the y axis labels, and its first baseline is
  // the row of the two headings.
  const SvgPoint at{frame.corner().x - kLeftAxisRoom,
                    frame.corner().y + frame.height() + kBottomAxisRoom};
  svg.open("g", {{"class", "design"}, {"font-size", n(kTableSize)}});
  draw_table_block(svg, picture.inputs, layout.answers, picture.inputs_heading, at);
  // Placed by the width of the answers shared by the whole sheet, so the results start at the same
  // distance in each panel.
  draw_table_block(svg, picture.results, layout.results, picture.results_heading,
                   {at.x + layout.answers.width() + kTableBlockGap, at.y});
  svg.close("g");
  // The first free row below the longer of the two blocks. With 8 inputs and 11 results it lies 12
  // x 18 = 216 units below the headings. Without further blocks the first note stands here.
  double y =
      at.y + static_cast<double>(std::max(picture.inputs.size(), picture.results.size()) + 1) *
                 kTableRowGap;
  for (const TableBlock& block : picture.more_tables) {
    y += kTableRowGap;  // a row of space above the block
    svg.open("g", {{"class", "design more"}, {"font-size", n(kTableSize)}});
    draw_table_block(svg, block.entries, block_columns(block), block.heading, {at.x, y});
    svg.close("g");
    // Past the heading and the entries. With the row of space above, a block uses entries + 2
    // rows, the number that more_table_rows reserves.
    y += static_cast<double>(block.entries.size() + 1) * kTableRowGap;
  }
  for (const PictureNote& note : picture.notes) {
    // The class and the colour both follow the alarming flag, so a program reading the SVG can
    // tell a warning without looking at its colour.
    svg.element("text",
                {{"class", note.alarming ? "note warning" : "note"},
                 {"x", n(at.x)},
                 {"y", n(y)},
                 {"font-size", n(kNoteSize)},
                 {"fill", std::string(note.alarming ? kWarningColour : kInk)}},
                note.text);
    y += kTableRowGap;
  }
}

// Draws one picture from back to front. The frame is the panel's own, while the sizes shared by
// the sheet, such as the arrow's length and the table's columns, come from the layout. The
// close-up repeats some of these steps, so a change to how a leg is drawn shows there too.
void draw_panel(SvgDocument& svg, const Layout& layout, const DrawingFrame& frame,
                const LegPicture& picture) {
  svg.open("g", {{"class", "panel"}});
  // The heading stands 10 units above the grid, within the 26 that layout_for reserves as soon as
  // one picture of the sheet has a heading.
  if (!picture.heading.empty())
    svg.element("text",
                {{"class", "panel-heading"},
                 {"x", n(frame.corner().x - kLeftAxisRoom)},
                 {"y", n(frame.corner().y - 10)},
                 {"font-size", n(kHeadingSize)},
                 {"font-weight", "bold"},
                 {"fill", std::string(kInk)}},
                picture.heading);
  draw_grid_lines(svg, frame);
  draw_axes(svg, frame);
  draw_tick_labels(svg, frame);
  draw_axis_titles(svg, frame);
  // The clamp comes before the leg, so the end of the leg lies over the wall.
  draw_clamp(svg, frame, picture);
  draw_deflected(svg, frame, picture);
  draw_overlays(svg, frame, picture);
  draw_undeformed(svg, frame, picture);
  // The marks and the axle have white fillings and must follow the lines, which would otherwise
  // run across them.
  draw_point_marks(svg, frame, picture);
  draw_axle(svg, frame.to_svg(picture.deflected[0]));
  draw_wheel_load(svg, frame, picture, layout.arrow_mm);
  // The numbers follow everything drawn within the grid, so their white outlines cut into the
  // lines and not the other way round.
  draw_point_numbers(svg, frame, picture);
  draw_table(svg, layout, frame, picture);
  svg.close("g");
}

void draw_title(SvgDocument& svg, std::string_view title) {
  svg.element("text",
              {{"x", n(kMargin)},
               {"y", n(kMargin + kTitleSize)},
               {"font-size", n(kTitleSize)},
               {"font-weight", "bold"},
               {"fill", std::string(kInk)}},
              title);
}

// The gradient runs from the bottom, y = 1, to the top, y = 0. Offset 0 is therefore the foot of
// the bar, from which draw_stress_legend also measures its ticks. The id is the one that the bar's
// fill refers to, and ids hold for the whole document, so this is called once per sheet.
void define_stress_gradient(SvgDocument& svg) {
  svg.open("defs", {});
  svg.open("linearGradient",
           {{"id", "stress-scale"}, {"x1", "0"}, {"y1", "1"}, {"x2", "0"}, {"y2", "0"}});
  for (const ColourStop& stop : kStressStops)
    svg.element("stop", {{"offset", n(stop.offset)}, {"stop-color", stop.colour.hex()}});
  svg.close("linearGradient");
  svg.close("defs");
}

std::string_view reference_symbol(const LegendReference& reference) {
  if (reference.any_allowable && reference.any_ultimate) return "[σ] или σв";
  return reference.any_allowable ? "[σ]" : "σв";
}

// The bar has two columns of numbers on its right: the margin, and the stress in kg/mm² when the
// sheet has a single reference. With differing references one place on the bar would mean several
// stresses, so that column is left out.
void draw_stress_legend(SvgDocument& svg, const Layout& layout, const LegendReference& reference) {
  const double x = layout.legend.x;
  const double bar_top = layout.legend.y + kLegendTitleRoom;
  const double bar_bottom = bar_top + kBarHeight;
  const double bar_right = x + kBarWidth;
  const double margin_x = bar_right + 9;
  const double stress_x = bar_right + 58;
  const std::string ink(kInk);
  svg.open("g", {{"class", "legend"}, {"fill", ink}});
  svg.element(
      "text",
      {{"x", n(x)}, {"y", n(layout.legend.y + 4)}, {"font-size", "13"}, {"font-weight", "bold"}},
      "Запас прочности");
  svg.element("text", {{"x", n(x)}, {"y", n(layout.legend.y + 22)}, {"font-size", "12"}},
              margin_words(reference));
  svg.open("g", {{"font-size", "11"}, {"fill", std::string(kMutedInk)}});
  label(svg, {margin_x, bar_top - 14}, "start", "запас");
  if (reference.shared) label(svg, {stress_x, bar_top - 14}, "start", "кг/мм²");
  svg.close("g");
  svg.element("rect", {{"x", n(x)},
                       {"y", n(bar_top)},
                       {"width", n(kBarWidth)},
                       {"height", n(kBarHeight)},
                       {"fill", "url(#stress-scale)"},
                       {"stroke", std::string(kAxisColour)}});
  svg.open("g", {{"font-size", n(kTickSize)}, {"stroke", ink}});
  for (double ratio : kTickRatios) {
    // The picture's y grows downwards, so the position is taken off the bottom of the bar and
    // larger ratios stand higher.
    const double y = bar_bottom - scale_position(ratio) * kBarHeight;
    // The ratio is stress over reference, so 1 is the tick at the reference itself; it is set in
    // bold.
    const bool at_reference = ratio == 1;
    svg.element("line", {{"class", "legend-mark"},
                         {"x1", n(bar_right)},
                         {"y1", n(y)},
                         {"x2", n(bar_right + 5)},
                         {"y2", n(y)}});
    // The margin is the reciprocal of the ratio. For a ratio of 0.5 and a reference of 90 the tick
    // reads 2 in this column and 45 in the stress column. The stroke is switched off because the
    // group's stroke is meant for the tick lines and would thicken the digits.
    svg.element("text",
                {{"class", "legend-tick"},
                 {"x", n(margin_x)},
                 {"y", n(y + kTickSize * 0.35)},
                 {"stroke", "none"},
                 {"font-weight", at_reference ? "bold" : "normal"}},
                decimal_text(1 / ratio, 2));
    if (reference.shared)
      svg.element("text",
                  {{"class", "legend-stress"},
                   {"x", n(stress_x)},
                   {"y", n(y + kTickSize * 0.35)},
                   {"stroke", "none"},
                   {"font-weight", at_reference ? "bold" : "normal"}},
                  decimal_text(reference.stress * ratio, 1));
  }
  svg.close("g");
  // The reference itself: a line across the bar at the break of the colours.
  const double y = bar_bottom - scale_position(1) * kBarHeight;
  svg.element("line", {{"class", "legend-allowable"},
                       {"x1", n(x - 5)},
                       {"y1", n(y)},
                       {"x2", n(bar_right + 5)},
                       {"y2", n(y)},
                       {"stroke", ink},
                       {"stroke-width", "2.5"}});
  // The symbol follows the last number on the line of ratio 1: the stress where that column
  // exists, else the margin.
  const double symbol_x = reference.shared ? stress_x + 34 : margin_x + 30;
  svg.element("text",
              {{"class", "legend-allowable-label"},
               {"x", n(symbol_x)},
               {"y", n(y + kTickSize * 0.35)},
               {"font-size", n(kTickSize)},
               {"font-weight", "bold"}},
              "= " + std::string(reference_symbol(reference)));
  svg.close("g");
}

// The loaded leg's look in small: the dark casing with coloured pieces over it.
void draw_deflected_sample(SvgDocument& svg, double x, double y) {
  svg.open("g", {{"class", "key-deflected"}});
  svg.element("line", {{"x1", n(x)},
                       {"y1", n(y)},
                       {"x2", n(x + kKeySampleLength)},
                       {"y2", n(y)},
                       {"stroke", std::string(kInk)},
                       {"stroke-width", n(kDeflectedWidth)},
                       {"stroke-linecap", "round"}});
  // Three pieces of 12 units each.
  const double piece = kKeySampleLength / 3;
  // Two ratios below the reference and one above it, so the sample shows colours from both sides
  // of the break.
  const std::array<double, 3> ratios{0.4, 0.8, 1.6};
  for (std::size_t k = 0; k < ratios.size(); ++k) {
    const double from = x + piece * static_cast<double>(k);
    svg.element("line", {{"x1", n(from)},
                         {"y1", n(y)},
                         {"x2", n(from + piece)},
                         {"y2", n(y)},
                         {"stroke", ratio_colour(ratios[k]).hex()},
                         {"stroke-width", std::string(kSegmentWidth)}});
  }
  svg.close("g");
}

// The key of the line styles, below the colour bar.
void draw_line_key(SvgDocument& svg, const Layout& layout, std::span<const LegPicture> pictures) {
  const double x = layout.legend.x;
  // The same sum as in key_height, up to the first row. The rows follow at steps of kKeyRowGap.
  const double first = layout.legend.y + kLegendTitleRoom + kBarHeight + kKeyGap;
  const auto row_y = [&](std::size_t row) { return first + static_cast<double>(row) * kKeyRowGap; };
  svg.open("g", {{"class", "line-key"}});
  svg.element("line", {{"class", "key-undeformed"},
                       {"x1", n(x)},
                       {"y1", n(row_y(0))},
                       {"x2", n(x + kKeySampleLength)},
                       {"y2", n(row_y(0))},
                       {"stroke", std::string(kUndeformedColour)},
                       {"stroke-width", n(kUndeformedWidth)},
                       {"stroke-dasharray", std::string(kUndeformedDashes)}});
  draw_deflected_sample(svg, x, row_y(1));
  svg.element("circle", {{"cx", n(x + kKeySampleLength / 2)},
                         {"cy", n(row_y(2))},
                         {"r", n(kAxleRadius)},
                         {"fill", "#ffffff"},
                         {"stroke", std::string(kInk)},
                         {"stroke-width", "2.5"}});
  // The arrow is 19 units tall and reaches from 10 below its row's line to 9 above it, which fits
  // the row gap of 24.
  draw_arrow(svg, {x + kKeySampleLength / 2, row_y(3) + 10},
             {x + kKeySampleLength / 2, row_y(3) - 9});
  // The names pair with the samples by position: rows 0 to 3 are drawn above in this order. A
  // sample and its name have to be moved together.
  std::vector<std::string> names{"без нагрузки", "под нагрузкой", "ось колеса",
                                 "нагрузка на колесо"};
  // The overlays continue after the fixed rows. Each pass adds one sample and one name, so the two
  // stay in step.
  std::size_t row = names.size();
  for (const Overlay& overlay : pictures.front().overlays) {
    svg.element("line",
                {{"class", "key-overlay"},
                 {"x1", n(x)},
                 {"y1", n(row_y(row))},
                 {"x2", n(x + kKeySampleLength)},
                 {"y2", n(row_y(row))},
                 {"stroke", overlay.style.colour},
                 {"stroke-width", n(overlay.style.width)},
                 {"stroke-dasharray", overlay.style.dasharray.empty() ? std::string("none")
                                                                      : overlay.style.dasharray}});
    names.push_back(overlay.name);
    ++row;
  }
  svg.open("g", {{"font-size", "13"}, {"fill", std::string(kInk)}});
  // legend_width allows for the same 10 units between the sample and its name.
  const double text_x = x + kKeySampleLength + 10;
  for (std::size_t k = 0; k < names.size(); ++k)
    label(svg, {text_x, row_y(k) + 4.5}, "start", names[k]);
  svg.close("g");
  svg.close("g");
}

// The close-up below the legend: the loaded leg, the overlays and the axle drawn
// again on a finer grid of their own, clipped to it, under its caption.
void draw_close_up(SvgDocument& svg, const Layout& layout, std::span<const LegPicture> pictures) {
  // One close-up per sheet, from the first picture; those of other pictures are not drawn.
  const LegPicture& picture = pictures.front();
  // DrawingFrame::around cannot work without points, so an empty list ends here.
  if (!picture.close_up || picture.close_up->around.empty()) return;
  // Follows directly below the key, whose height already includes the rows of the overlays.
  const double top = layout.legend.y + key_height(pictures) + kCloseUpGap;
  // The points to look at set this frame's grid and scale, independently of the panels. The fewer
  // millimetres they cover, the finer the step and the larger the scale.
  const DrawingFrame frame =
      DrawingFrame::around(picture.close_up->around, {layout.legend.x, top + kCloseUpCaptionRoom},
                           kCloseUpSize, kCloseUpSize);
  const SvgPoint corner = frame.corner();
  svg.open("g", {{"class", "close-up"}});
  svg.element("text",
              {{"x", n(corner.x)},
               {"y", n(top + 13)},
               {"font-size", "13"},
               {"font-weight", "bold"},
               {"fill", std::string(kInk)}},
              picture.close_up->caption);
  // The enlargement is the ratio of the two scales: 2 units per mm here against 0.8 in the panels
  // reads as 2.5.
  svg.element("text",
              {{"class", "close-up-scale"},
               {"x", n(corner.x)},
               {"y", n(top + 31)},
               {"font-size", "12"},
               {"fill", std::string(kMutedInk)}},
              "масштаб ×" + decimal_text(frame.scale() / layout.frame.scale(), 1) +
                  " к основному, сетка " + n(frame.step()) + " мм");
  // The leg is drawn whole, with points that may land far outside the view; this rectangle cuts
  // them off at the grid's edge. The group below refers to it by id, which is unique because a
  // sheet has one close-up.
  svg.open("clipPath", {{"id", "close-up-view"}});
  svg.element("rect", {{"x", n(corner.x)},
                       {"y", n(corner.y)},
                       {"width", n(frame.width())},
                       {"height", n(frame.height())}});
  svg.close("clipPath");
  svg.element("rect", {{"x", n(corner.x)},
                       {"y", n(corner.y)},
                       {"width", n(frame.width())},
                       {"height", n(frame.height())},
                       {"fill", "#ffffff"}});
  svg.open("g", {{"clip-path", "url(#close-up-view)"}});
  draw_grid_lines(svg, frame);
  draw_deflected(svg, frame, picture);
  draw_overlays(svg, frame, picture);
  draw_point_marks(svg, frame, picture);
  draw_axle(svg, frame.to_svg(picture.deflected[0]));
  svg.close("g");
  // Drawn after the clipped group is closed. Inside it the border would lose the outer half of its
  // stroke.
  draw_axes(svg, frame);
  svg.close("g");
}

// Takes the notes in the same list as layout_for, which measures their widths and reserves two
// lines. A note added here has to be added there.
void draw_notes(SvgDocument& svg, const Layout& layout) {
  double y = layout.notes_top;
  for (std::string_view note : {kDrawingNote, kPointsNote}) {
    svg.element("text",
                {{"x", n(kMargin)},
                 {"y", n(y)},
                 {"font-size", n(kNoteSize)},
                 {"fill", std::string(kMutedInk)}},
                note);
    y += kLineGap;
  }
}

}  // namespace

std::string sheet_svg(std::span<const LegPicture> pictures, std::string_view title) {
  // An empty sheet gives an empty text and not an empty SVG. The functions below rely on this
  // test, since several of them read the first picture.
  if (pictures.empty()) return {};
  // The whole layout comes first because the document needs its width and height when it is
  // created.
  const Layout layout = layout_for(pictures, title);
  SvgDocument svg(layout.width, layout.height);
  // As a direct child of the document this names the whole picture; the visible heading is drawn
  // separately by draw_title.
  svg.element("title", {}, title);
  define_stress_gradient(svg);
  svg.element("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#ffffff"}});
  // The font is set once for the whole sheet and inherited by the texts inside. It leads with the
  // family that the width estimates were made for; a wider fallback font could outgrow the
  // reserved room.
  svg.open("g", {{"font-family", std::string(kFont)}});
  draw_title(svg, title);
  for (std::size_t k = 0; k < pictures.size(); ++k)
    draw_panel(svg, layout, panel_frame(layout, k), pictures[k]);
  draw_stress_legend(svg, layout, legend_reference(pictures));
  draw_line_key(svg, layout, pictures);
  draw_close_up(svg, layout, pictures);
  draw_notes(svg, layout);
  svg.close("g");
  return svg.finish();
}

std::string leg_svg(const LegPicture& picture) {
  // The span refers to the caller's picture without copying it, which is enough because the SVG
  // text is complete before this returns.
  return sheet_svg(std::span<const LegPicture>(&picture, 1), picture.title);
}

std::string leg_svg(const LegReport& report) {
  // The picture made from the report is a temporary that lives until the end of this statement,
  // and the returned text does not refer to it.
  return leg_svg(picture_of(report));
}

}  // namespace vimtak::plot
