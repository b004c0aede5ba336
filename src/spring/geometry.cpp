#include "spring/geometry.h"

#include <cmath>

#include "core/leg_points.h"
#include "core/run_error.h"

namespace vimtak {
namespace {

// The root and the spring's wheel end, given in mm and stored in cm. For the
// program's own leg the root is at (0, 40) cm and the wheel end at (67, 4) cm; XN = 0
// stays exactly 0 through the division.
void set_fixed_points(CALCSTATE& s, const LegPoints& leg) {
  s.XN = leg.xn;
  s.YN = leg.yn;
  s.XK = leg.xk;
  s.YK = leg.yk;
  s.XN = s.XN / 10.0L;
  s.XK = s.XK / 10.0L;
  s.YN = s.YN / 10.0L;
  s.YK = s.YK / 10.0L;
}

void set_chord(CALCSTATE& s) {
  s.LRES = std::sqrt((s.XK - s.XN) * (s.XK - s.XN) + (s.YK - s.YN) * (s.YK - s.YN));
  s.DL = s.LRES / (s.KT - 2);
}

// Thickness and width grow linearly from the wheel end (point 2) to the root (KT).
void set_points_and_point_sections(CALCSTATE& s) {
  s.X0[1] = s.XKOL;
  s.Y0[1] = s.YKOL;
  s.DEL[1] = 10;
  s.B[1] = 10;
  s.D[1] = 10;
  for (int i = 2; i <= s.KT; ++i) {
    s.DEL[i] = (s.DELN - s.DELK) * (i - 2) * s.DL / s.LRES + s.DELK;
    s.B[i] = (s.BN - s.BK) * (i - 2) * s.DL / s.LRES + s.BK;
    s.D[i] = s.DEL[i];
    s.X0[i] = (s.XN - s.XK) * (i - 2) / (s.KT - 2) + s.XK;
    s.Y0[i] = (s.YN - s.YK) * (i - 2) / (s.KT - 2) + s.YK;
  }
}

// Each segment takes the mean of its end points; ascending, so I + 1 still holds the
// point value when it is read. Index KT keeps the root's own section.
void average_segment_sections(CALCSTATE& s) {
  for (int i = 2; i <= s.KT - 1; ++i) {
    s.B[i] = (s.B[i] + s.B[i + 1]) / 2;
    s.D[i] = (s.D[i] + s.D[i + 1]) / 2;
  }
}

void set_segment_lengths(CALCSTATE& s) {
  for (int i = 1; i <= s.KT - 1; ++i) {
    s.DZ[i] = std::sqrt((s.X0[i + 1] - s.X0[i]) * (s.X0[i + 1] - s.X0[i]) +
                        (s.Y0[i + 1] - s.Y0[i]) * (s.Y0[i + 1] - s.Y0[i]));
  }
}

// The axle stub is taken as a fixed, very stiff 1000 cm4 section.
void set_second_moments(CALCSTATE& s) {
  s.JX[1] = 1000;
  s.JY[1] = 1000;
  for (int i = 2; i <= s.KT; ++i) {
    s.A = s.D[i];
    s.JX[i] = s.A * s.B[i] * s.A * s.A / 12;
    s.A = s.B[i];
    s.JY[i] = s.A * s.D[i] * s.A * s.A / 12;
  }
}

void start_undeformed(CALCSTATE& s) {
  for (int i = 1; i <= s.KT; ++i) {
    s.X[i] = s.X0[i];
    s.Y[i] = s.Y0[i];
  }
}

// The spring proper only: the axle stub is not part of the spring's mass.
void set_volume(CALCSTATE& s) {
  s.V = 0;
  for (int i = 2; i <= s.KT - 1; ++i) s.V = s.D[i] * s.B[i] * s.DZ[i] + s.V;
}

}  // namespace

void GEOMETRY(CALCSTATE& s) {
  GEOMETRY(s, kProgramLeg);
}

void GEOMETRY(CALCSTATE& s, const LegPoints& leg) {
  set_fixed_points(s, leg);
  set_chord(s);
  set_points_and_point_sections(s);
  average_segment_sections(s);
  set_segment_lengths(s);
  set_second_moments(s);
  start_undeformed(s);
  set_volume(s);
  settle_floating_point();
}

}  // namespace vimtak
