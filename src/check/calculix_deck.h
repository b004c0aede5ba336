// The design as a finite-element model: an input deck for CalculiX (ccx), in the
// Abaqus input format, so the same file serves Abaqus users.
//
// The deck is built from a record after `apply_answers` and `GEOMETRY`: the points X0,
// Y0 (cm), the sections B, D and JX of every segment, the modulus E (kg/cm2) and the
// design's answers for the heading. Whatever geometry or material the record holds is
// what the deck models. Units in the deck: mm, N, N/mm2 (1 kgf = 9.80665 N).
//
// The model: the 11 segments of the method's model as straight runs of quadratic
// beam elements (B32R), each with the rectangular section of its segment (thickness D
// in the plane of the leg, width B across it), the axle stub with the model's fixed
// second moment of area JX[1], a linear elastic material with Poisson's ratio 0, the
// root clamped, one geometrically non-linear static step with automatic increments
// and the vertical wheel load at the axle node; the displacements of the axle and of
// the spring end are printed to the .dat file at every increment.
//
// The same record, load and settings give the same bytes.
#pragma once

#include <string>

#include "core/calcstate.h"

namespace vimtak::check {

// Elements per segment of the deck: a mesh twice as fine changes the axle's
// displacements by less than 1e-4 relative (README, "CalculiX").
inline constexpr int kDeckElementsPerSegment = 2;

// 1 kgf in newtons.
inline constexpr double kNewtonsPerKgf = 9.80665;

struct DeckSettings {
  int elements_per_segment = kDeckElementsPerSegment;
  // The spring's sections made k times thinner and k^3 times wider: the same bending
  // stiffness, k^2 times less shear and axial flexibility. 1 for the real leg; other
  // values only for measuring how much shear and stretching add to the deflection.
  double section_scale = 1.0;
};

// The node sets the deck names and the .dat file prints.
inline constexpr const char* kAxleSet = "AXLE";
inline constexpr const char* kSpringEndSet = "SPRINGEND";

// The number of the node at point `point` (1 the axle ... KT the root): nodes are
// numbered from the axle to the root, 2 x elements_per_segment per segment.
int deck_point_node(int point, int elements_per_segment = kDeckElementsPerSegment);

// The deck of the leg of `s` (after apply_answers and GEOMETRY) under the vertical
// wheel load `load_kg` (kgf, positive upwards, as PYMAX).
std::string calculix_deck(const CALCSTATE& s, double load_kg, const DeckSettings& settings = {});

}  // namespace vimtak::check
