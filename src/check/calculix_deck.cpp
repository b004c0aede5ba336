/*
 * Writes the ccx input deck of one leg as text, in a single pass from the heading through nodes,
 * elements, sets, material and sections to the load step. calculix_deck converts the record's
 * centimetres and kilogram-force to millimetres and newtons and appends each line to a DeckText,
 * while number() keeps values within ccx's field width. Node numbers come from a running counter
 * in the node loop and elsewhere from deck_point_node, so the two must keep the same numbering.
 */
#include "check/calculix_deck.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "input/materials.h"

namespace vimtak::check {
namespace {

// ccx reads a number from a field of at most 20 characters. 15 significant digits
// keep every coordinate and section far below any rounding the solver notices, and
// give short, readable numbers (60.3, not 60.300000000000004).
constexpr int kFieldWidth = 20;
constexpr int kDeckDigits = 15;

// Digits are dropped one at a time until the text fits, so only long values lose precision:
// -1.23456789012346e-10 takes 21 characters with 15 digits and is written with 14, as
// -1.2345678901235e-10.
std::string number(double value) {
  // Negative zero compares equal to 0 and is replaced by positive zero here; to_chars would
  // otherwise write its sign.
  if (value == 0) value = 0;  // no "-0"
  std::array<char, 64> buffer{};
  for (int digits = kDeckDigits; digits > 1; --digits) {
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::general, digits);
    if (ec == std::errc{} && end - buffer.data() <= kFieldWidth)
      return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
  }
  // One digit after the point and an exponent take at most 9 characters, as in -1.2e-300, so this
  // form fits the field for any finite value.
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, 1);
  return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

std::string integer(int value) {
  return std::to_string(value);
}

// The material's name: the table's, unless the record holds a modulus of its own.
std::string material_name(const CALCSTATE& s) {
  // The moduli are compared exactly, so a difference in the last bit already counts as the
  // design's own material, and so does a PARMAT for which the lookup gives null.
  const Material* material = material_of(s.PARMAT);
  if (material != nullptr && material->E.value() == s.E.value()) return std::string(material->name);
  return "a material of the design's own";
}

// Collects the deck line by line. Both methods end the line themselves, so callers pass text
// without a newline; one inside a comment would start a line that ccx reads as data.
class DeckText {
 public:
  void line(std::string_view text) {
    text_ += text;
    text_ += '\n';
  }
  void comment(std::string_view text) {
    text_ += text.empty() ? "**" : "** ";
    text_ += text;
    text_ += '\n';
  }
  // Moves the text out, so this must be the last call on the object.
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

constexpr double kMmPerCm = 10.0;

}  // namespace

// Each quadratic element adds two nodes, because it shares its first node with the element before.
// With 2 elements a segment, points 1, 2 and 3 are nodes 1, 5 and 9, and point 12 is node 45.
int deck_point_node(int point, int elements_per_segment) {
  return 2 * elements_per_segment * (point - 1) + 1;
}

// elements_per_segment must be at least 1, and section_scale and the stub's width B[1] must not be
// zero, since all three are divided by. A caller that changes elements_per_segment must pass the
// same value to deck_point_node when it looks for the axle or the spring end in the results.
std::string calculix_deck(const CALCSTATE& s, double load_kg, const DeckSettings& settings) {
  // KT is the index of the root point, so there are KT - 1 segments. The arrays are read from
  // index 1, and segment i joins points i and i + 1.
  const int KT = s.KT;
  const int n = settings.elements_per_segment;
  const double k = settings.section_scale;
  // The area in the modulus brings the factor 10 in twice: 2100000 kg/cm2 x 9.80665 / 100 =
  // 205939.65 N/mm2.
  const double e_n_mm2 = s.E.value() * kNewtonsPerKgf / (kMmPerCm * kMmPerCm);
  const double load_n = load_kg * kNewtonsPerKgf;
  // The axle stub: the model's width B[1] and the depth in the plane that gives the
  // model's fixed second moment of area JX[1] (b h^3 / 12 = JX[1]).
  const double stub_width = s.B[1].value() * kMmPerCm;
  // A second moment of area is a length to the fourth power, so 1 cm4 is 10000 mm4.
  const double stub_jx = s.JX[1].value() * kMmPerCm * kMmPerCm * kMmPerCm * kMmPerCm;
  // With JX[1] = 2 cm4 = 20000 mm4 and a width of 30 mm, the depth is the cube root of 12 x 20000
  // / 30 = 8000, that is 20 mm.
  const double stub_depth = std::cbrt(12.0 * stub_jx / stub_width);

  DeckText d;
  d.comment("Main landing-gear leg, one tapered leaf spring: finite-element model.");
  d.comment("Written by vimtak-check for CalculiX (ccx); the keywords are those of Abaqus.");
  d.comment("");
  d.comment("Design: prpos=" + integer(s.PRPOS) + " gs=" + number(s.GS.value()) +
            " kg, skr=" + number(s.SKR.value()) + " m2, po=" + number(s.PO.value()) +
            " kg/cm2, parmat=" + integer(s.PARMAT) + "; spring of " + material_name(s));
  d.comment("  spring thickness deln=" + number(s.DELN.value() * kMmPerCm) +
            " mm at the root, delk=" + number(s.DELK.value() * kMmPerCm) +
            " mm at the wheel end; width bn=" + number(s.BN.value() * kMmPerCm) +
            " mm, bk=" + number(s.BK.value() * kMmPerCm) + " mm");
  d.comment("Wheel load: " + number(load_kg) + " kgf vertical, upwards.");
  d.comment("");
  d.comment("UNITS: length mm, force N, stress and modulus N/mm2 (MPa); 1 kgf = 9.80665 N.");
  d.comment("AXES: those of vimtak's report: x horizontal, growing from the root towards");
  d.comment("  the wheel; y vertical, upwards; z across the leg. The leg lies in the plane");
  d.comment("  z = 0 and bends in it. Root at (" + number(s.X0[KT].value() * kMmPerCm) + ", " +
            number(s.Y0[KT].value() * kMmPerCm) + "), spring's wheel end at (" +
            number(s.X0[2].value() * kMmPerCm) + ", " + number(s.Y0[2].value() * kMmPerCm) + "),");
  d.comment("  wheel axle at (" + number(s.X0[1].value() * kMmPerCm) + ", " +
            number(s.Y0[1].value() * kMmPerCm) + ").");
  d.comment("");
  d.comment("The model is the one vimtak calculates: points 1 (the wheel axle), 2 (the");
  d.comment("spring's wheel end) to " + integer(KT) +
            " (the root, clamped at the fuselage), joined");
  d.comment("by " + integer(KT - 1) + " straight segments; segment 1 is the axle stub, 2 to " +
            integer(KT - 1) + " the spring, each with");
  d.comment("the constant rectangular section vimtak gives it (the mean of its end points).");
  d.comment("");

  d.line("*HEADING");
  d.line("Leaf-spring landing-gear leg, wheel load " + number(load_kg) +
         " kgf = " + number(load_n) + " N");

  d.comment("");
  d.comment("NODES: " + integer(2 * n) + " a segment, numbered from the axle (node 1) to the root");
  d.comment("(node " + integer(deck_point_node(KT, n)) + "); point I of the model is node " +
            integer(2 * n) + " x (I - 1) + 1. The nodes between the points");
  d.comment("divide each segment into equal parts (a quadratic element has a mid node).");
  d.line("*NODE, NSET=NALL");
  // The counter must end at deck_point_node(KT, n): the first segment writes 2n + 1 nodes and each
  // later one 2n, which gives 2n (KT - 1) + 1.
  int node = 0;
  for (int seg = 1; seg <= KT - 1; ++seg) {
    const double xa = s.X0[seg].value() * kMmPerCm, ya = s.Y0[seg].value() * kMmPerCm;
    const double xb = s.X0[seg + 1].value() * kMmPerCm, yb = s.Y0[seg + 1].value() * kMmPerCm;
    if (seg == 1) d.comment("point 1, the wheel axle");
    // Later segments start at 1 because their first point was already written as the last node of
    // the segment before. Writing it twice would shift the numbering and leave the segments
    // unconnected.
    for (int j = seg == 1 ? 0 : 1; j <= 2 * n; ++j) {
      const double t = static_cast<double>(j) / (2.0 * n);
      // The end point is copied instead of interpolated, so rounding in xa + (xb - xa) * t cannot
      // move it off the record's coordinates.
      const double x = j == 2 * n ? xb : xa + (xb - xa) * t;
      const double y = j == 2 * n ? yb : ya + (yb - ya) * t;
      if (j == 2 * n) {
        d.comment("point " + integer(seg + 1) +
                  (seg + 1 == 2    ? ", the spring's wheel end"
                   : seg + 1 == KT ? ", the root"
                                   : ""));
      }
      d.line(integer(++node) + ", " + number(x) + ", " + number(y) + ", 0");
    }
  }

  d.comment("");
  d.comment("ELEMENTS: B32R, the quadratic (3-node) beam with reduced integration. ccx");
  d.comment("expands it into 20-node bricks (C3D20R) over the rectangular section. Reduced");
  d.comment("integration does not lock in bending: a mesh twice as fine as " + integer(n) +
            " elements a segment");
  d.comment("changes the axle's displacements by less than 1e-4 relative. One element set a");
  d.comment("segment.");
  int element = 0;
  for (int seg = 1; seg <= KT - 1; ++seg) {
    d.line("*ELEMENT, TYPE=B32R, ELSET=SEG" + integer(seg));
    for (int e = 0; e < n; ++e) {
      // Elements step by two nodes and share their end nodes, which is what joins them. With n =
      // 2, segment 2 starts at node 5 and holds element 3 on nodes 5, 6, 7 and element 4 on nodes
      // 7, 8, 9.
      const int first = deck_point_node(seg, n) + 2 * e;
      d.line(integer(++element) + ", " + integer(first) + ", " + integer(first + 1) + ", " +
             integer(first + 2));
    }
  }

  d.comment("");
  d.comment("NODE SETS: the axle (point 1), the spring's wheel end (point 2), the root.");
  // The reader of the .dat file looks its blocks up by these names and accepts only blocks of a
  // single node, so each printed set must keep exactly one.
  d.line(std::string("*NSET, NSET=") + kAxleSet);
  d.line(integer(deck_point_node(1, n)));
  d.line(std::string("*NSET, NSET=") + kSpringEndSet);
  d.line(integer(deck_point_node(2, n)));
  d.line("*NSET, NSET=ROOT");
  d.line(integer(deck_point_node(KT, n)));

  d.comment("");
  d.comment("MATERIAL: linear elastic, E = " + number(s.E.value()) +
            " kg/cm2 x 9.80665 / 100 = " + number(e_n_mm2) + " N/mm2.");
  d.comment("Poisson's ratio 0: the beam's bending does not depend on it, and ccx ties the");
  d.comment("expanded sections rigidly where the section steps from one segment to the next;");
  d.comment("with 0.3 those ties stiffen the stepped leg by several per cent.");
  d.line("*MATERIAL, NAME=SPRING");
  d.line("*ELASTIC");
  d.line(number(e_n_mm2) + ", 0");

  d.comment("");
  d.comment("SECTIONS, one a segment: SECTION=RECT, first the thickness in the 1-direction");
  d.comment("(across the leg, the width B), then in the 2-direction (in the plane of the leg,");
  d.comment("the thickness D); the third line is the 1-direction, global z.");
  if (k != 1.0) {
    d.comment("STUDY DECK: every spring section " + number(k) + " times thinner and " +
              number(k * k * k) + " times wider than");
    d.comment("the design's, the same bending stiffness with less shear and stretching.");
  }
  d.comment("Segment 1, the axle stub: the model's width " + number(stub_width) +
            " mm and the depth that gives the");
  d.comment("model's fixed second moment of area JX = " + number(s.JX[1].value()) +
            " cm4 = " + number(stub_jx) + " mm4 (b h^3 / 12), the");
  d.comment("stub that vimtak and the exact beam calculate.");
  d.line("*BEAM SECTION, ELSET=SEG1, MATERIAL=SPRING, SECTION=RECT");
  d.line(number(stub_width) + ", " + number(stub_depth));
  d.line("0, 0, 1");
  // Starts at 2 because the axle stub has its own section above and is never scaled by
  // section_scale.
  for (int seg = 2; seg <= KT - 1; ++seg) {
    // Bending stiffness goes with width times thickness cubed, which the scaling leaves alone.
    // With k = 2, a section 60 mm by 10 mm becomes 480 mm by 5 mm: 60 x 1000 = 480 x 125, while
    // the area grows from 600 to 2400 mm2.
    const double width = s.B[seg].value() * kMmPerCm * k * k * k;
    const double thickness = s.D[seg].value() * kMmPerCm / k;
    // The comment shows the design's own B and D; the data line carries the scaled values, which
    // differ from them when k is not 1.
    d.comment("Segment " + integer(seg) + ": B = " + number(s.B[seg].value() * kMmPerCm) +
              " mm, D = " + number(s.D[seg].value() * kMmPerCm) +
              " mm, JX = " + number(s.JX[seg].value()) + " cm4");
    d.line("*BEAM SECTION, ELSET=SEG" + integer(seg) + ", MATERIAL=SPRING, SECTION=RECT");
    d.line(number(width) + ", " + number(thickness));
    d.line("0, 0, 1");
  }

  d.comment("");
  d.comment("SUPPORT: the root clamped, all six degrees of freedom.");
  d.line("*BOUNDARY");
  d.line("ROOT, 1, 6");

  d.comment("");
  d.comment("STEP: geometrically non-linear (NLGEOM), static, the load ramped from 0 at");
  d.comment("time 0 to its full value at time 1 with automatic increments: first 0.05,");
  d.comment("at most 1000 of them (ccx's default of 100 is too few for flexible legs; fixed");
  d.comment("increments fail on them). The load stays vertical as the leg deflects.");
  d.line("*STEP, NLGEOM, INC=1000");
  d.line("*STATIC");
  // The step length of 1 is also the end time that run_ccx expects of the last printed block.
  // Changing it here alone would make complete solutions look as if they had stopped short or run
  // past the end.
  d.line("0.05, 1.");
  d.comment("The wheel load at the axle node, in the y direction (2), in N.");
  d.line("*CLOAD");
  // The y axis points upwards, so a positive load lifts the wheel.
  d.line(std::string(kAxleSet) + ", 2, " + number(load_n));
  d.comment("OUTPUT: the displacements (mm) of the axle and of the spring's wheel end in the");
  d.comment(".dat file at every increment; the block at time 1 is the answer. For pictures");
  d.comment("add *NODE FILE (U) and *EL FILE (S) and open the .frd file in a post-processor.");
  // Both print requests are needed, because the reader gives no answer when either set is absent.
  d.line(std::string("*NODE PRINT, NSET=") + kAxleSet);
  d.line("U");
  d.line(std::string("*NODE PRINT, NSET=") + kSpringEndSet);
  d.line("U");
  d.line("*END STEP");
  return d.take();
}

}  // namespace vimtak::check
