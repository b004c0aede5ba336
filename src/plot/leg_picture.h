// What a picture of a leg shows, as plain data: the drawing code takes this, so a
// leg can be drawn from a report (`picture_of`) or from any other source of the
// twelve points, such as a calculation held in memory.
//
// Lengths in mm in the spring's plane: x horizontal, 0 at the root and growing
// towards the wheel; y vertical, growing upwards. Stresses in kg/mm². Texts are
// UTF-8 and appear in the picture as given.
#pragma once

#include <array>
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
// where `printed` is a number exactly as its source prints it. `name` says which
// quantity the row holds ("gs", "pymax", ...).
struct DesignEntry {
  std::string name;
  std::string label;
  std::string before;
  std::string printed;
  std::string after;
};

// A line below the design table; an alarming one stands in the warning colour.
struct PictureNote {
  std::string text;
  bool alarming = false;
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
  std::string reference_printed;     // the reference as the table shows it
  std::string load_label;  // beside the wheel load's arrow: "Pymax = 612 кг"
  std::string summary;     // the design in a few words, after its name on a sheet
  std::vector<DesignEntry> inputs;   // the nine answers
  std::vector<DesignEntry> results;  // load, load factor, stress, margin, mass
  std::vector<PictureNote> notes;    // lines below the table
  std::vector<Overlay> overlays;
};

// The picture of the leg a report describes, with its answers and results as the
// report prints them. The report's material code must name one of the materials
// (every report with a point table does).
LegPicture picture_of(const LegReport& report);

}  // namespace vimtak::plot
