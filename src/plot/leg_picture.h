// What a picture of a leg shows, as plain data: the drawing code takes this, so a
// leg can be drawn from a report (`picture_of`) or from any other source of the
// twelve points, such as a calculation held in memory.
//
// Lengths in mm in the spring's plane: x horizontal, 0 at the root and growing
// towards the wheel; y vertical, growing upwards. Stresses in kg/mm². Texts are
// UTF-8 and appear in the picture as given.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "plot/drawing_frame.h"
#include "plot/report_reader.h"

namespace vimtak::plot {

// How a line is drawn: an SVG colour, a width in picture units, and a dash pattern
// ("" for a solid line, "9 6" for dashes of 9 with gaps of 6).
struct LineStyle {
  std::string colour = "#222222";
  double width = 2;
  std::string dasharray;
};

// A further line drawn over the leg, such as another calculation's deflected
// shape, with its own entry in the legend.
struct Overlay {
  std::string name;  // the legend's words for it
  std::vector<MmPoint> points;
  LineStyle style;
};

// One row of the design table: `label`, then the value `before` `printed` `after`,
// where `printed` is a number exactly as its source prints it, or empty where the
// row holds words alone ("не найдена"). `name` says which quantity the row holds
// ("gs", "pymax", ...).
struct DesignEntry {
  std::string name;
  std::string label;
  std::string before;
  std::string printed;
  std::string after;
};

// A further block of the design table, below the answers and the results.
struct TableBlock {
  std::string heading;
  std::vector<DesignEntry> entries;
};

// A line below the design table; an alarming one stands in the warning colour.
struct PictureNote {
  std::string text;
  bool alarming = false;
};

// An enlarged view of a part of the leg, such as the axle where two shapes part: the
// drawing again, on a finer grid, around the given points.
struct CloseUp {
  std::string caption;          // its heading; the drawing adds the enlargement and the grid's step
  std::vector<MmPoint> around;  // the view holds these points
};

struct LegPicture {
  std::string title;    // the sheet's title when the leg is drawn alone
  std::string heading;  // above the leg on a sheet of several; may be empty
  // Points 1 (the wheel axle) to KT (the root).
  std::array<MmPoint, KT> undeformed{};
  std::array<MmPoint, KT> deflected{};
  // The combined stress Smax at each point; segment I, from point I to I + 1, is
  // coloured by the larger magnitude of its two ends.
  std::array<double, KT> stress{};
  // The stress the colours are measured in: the allowable stress, or the ultimate
  // strength when `reference_is_ultimate` (no margin in the maximum-work case).
  double reference_stress = 1;
  bool reference_is_ultimate = false;
  std::string reference_printed;  // the reference as the table shows it
  std::string load_label;         // beside the wheel load's arrow: "Pymax = 612 кг"
  std::string summary;            // the design in a few words, after its name on a sheet
  std::string inputs_heading = "Исходные данные";
  std::vector<DesignEntry> inputs;  // the nine answers
  std::string results_heading = "Результаты расчета";
  std::vector<DesignEntry> results;     // load, load factor, stress, margin, mass
  std::vector<TableBlock> more_tables;  // below them, one under the other
  std::vector<PictureNote> notes;       // lines below the table
  std::vector<Overlay> overlays;
  // Drawn below the legend; on a sheet, the first picture's.
  std::optional<CloseUp> close_up;
};

// How the design-load search that wrote a report ended.
enum class SearchEnd {
  Accepted,  // a trial load was accepted: the report's results are the design's
  GaveUp,    // every trial was rejected: no design load, no mass, no margin
};

// What the report tells of its search: the warning in the body with a spring mass
// of 0 (the mass is never computed when the search gives up) is a search that gave
// up. A load accepted at the last trial leaves the warning too, with the mass.
SearchEnd search_end_of(const LegReport& report);

// A material the picture names and colours by in place of the one the report's
// material code names: the designer's own.
struct PictureMaterial {
  std::string name;  // the material row's words before "(parmat = N)"
  double SB = 0;     // ultimate strength, kg/mm²
};

// The picture of the leg a report describes, with its answers and results as the
// report prints them; after a search that gave up, the picture says so and shows
// the last trial's leg, none of its numbers as a result. The report's material code
// must name one of the materials (every report of vimtak with a point table does),
// unless `own` gives the material.
LegPicture picture_of(const LegReport& report);  // the search's end as the report tells it
LegPicture picture_of(const LegReport& report, SearchEnd end);
LegPicture picture_of(const LegReport& report, SearchEnd end, const PictureMaterial& own);

}  // namespace vimtak::plot
