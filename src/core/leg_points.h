// The points that place the leg in the plane of the spring.
//
// In millimetres, in the coordinates of the report: x horizontal from the root
// outwards, y vertical upwards from the wheel axle's height. The program takes them as
// millimetres and converts them to the centimetres of the model as it is built: the
// wheel axle in READDATA's set-up after the material answer, the root and the spring's wheel end
// in GEOMETRY.
#pragma once

namespace vimtak {

struct LegPoints {
  double xn, yn;      // the root, clamped at the fuselage
  double xk, yk;      // the spring's wheel end
  double xkol, ykol;  // the wheel axle
};

// The program's own leg: the root at (0, 400), the spring's wheel end at (670, 40), the
// wheel axle at (750, 0).
inline constexpr LegPoints kProgramLeg{0, 400, 670, 40, 750, 0};

}  // namespace vimtak
