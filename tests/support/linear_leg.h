// Linear theory of a leg, worked out from its given points and sections alone.
//
// The leg of the nine answers and the overrides, as the method models it but computed
// here independently of the model's record: the root, the wheel end and the axle in
// cm (the given mm / 10), the chord cut into ten equal segments, each with the mean of
// the linearly tapered thickness and width at its two ends (second moment of area
// b d^3 / 12), the axle stub with 1000 cm4. The vertical displacement of a point under
// a vertical load P at the axle is the unit-load integral of M m / (E I) over the
// undeformed shape, M = P (x_axle - x) and m = x_point - x on the root side of the
// point, integrated exactly over each straight segment (both moments are linear in the
// arc length).
#pragma once

#include "input/design_overrides.h"
#include "input/readdata.h"

namespace vimtak::testing {

struct LinearLeg {
  double axle_rise_per_kg = 0;  // cm/kg, vertical displacement of the wheel axle
  double end_rise_per_kg = 0;   // cm/kg, of the spring's wheel end
};

// `modulus` in kg/cm2.
LinearLeg linear_leg(const DesignAnswers& answers, const LegPoints& leg, double modulus);

}  // namespace vimtak::testing
