// A record as the run leaves it before the output: a converged operational landing of
// the typical light aircraft, lengths already converted to millimetres. The console
// summary and the report are tested on this same record, so that their expected lines
// show side by side where the two layouts differ.
//
// The values are chosen to round visibly: fractions that go up and down, displacements
// that are small and negative (-0.2, -0.3, -0.1 print as -0), the zero stresses of the
// wheel axle and the zero displacements of the root.
#pragma once

#include "core/calcstate.h"

namespace vimtak::testing {

inline CALCSTATE record_with_results() {
  CALCSTATE s{};
  s.KS = 37;
  s.KT = 12;
  s.RZY = 0.25;

  // Answers of the dialog, spring dimensions back in mm.
  s.PRPOS = 1;
  s.GS = 600;
  s.SKR = 9.6;
  s.PO = 2;
  s.PARMAT = 3;
  s.DELN = 20;
  s.DELK = 12;
  s.BN = 60;
  s.BK = 40;

  // Results.
  s.WPOS = 1234.4;
  s.WST = 2468.6;
  s.ARESS = 987.65;
  s.APNEV = 246.3;
  s.PYMAX = 1468.3;
  s.VY = 3.1;
  s.DELYR = 123.6;
  s.DELXR = -0.2;
  s.DELY = 187.7;
  s.DELX = 12.4;
  s.NY = 3.25;
  s.GRES = 1.87;
  s.DPP = 64.3;
  s.SMAXMAX = 98.76;
  s.ETA = 1.23;

  // The twelve points in mm: the undeformed shape (two abscissae carry the rounding
  // noise of the conversion from cm), the deflected one, the displacements, and the
  // stresses in kg/mm2.
  struct Point {
    double x0, y0, x, y, dxm, dym, s, msmax;
  };
  constexpr Point kPoints[12] = {
      {750, 0, 741.6, 87.6, -8.4, 87.6, 0, 0},
      {670, 40, 662.3, 118.2, -7.7, 78.2, 3.21, 4.76},
      {603.0000000000001, 76, 596.9, 142.6, -6.1, 66.6, 12.34, 15.68},
      {535.9999999999999, 112, 531.4, 167.1, -4.6, 55.1, 21.46, 26.07},
      {469, 148, 465.6, 192.4, -3.4, 44.4, 30.58, 37.19},
      {402, 184, 399.7, 218.6, -2.3, 34.6, 39.62, 48.26},
      {335, 220, 333.6, 245.3, -1.4, 25.3, 48.71, 59.33},
      {268, 256, 267.1, 273.4, -0.9, 17.4, 57.83, 70.41},
      {201, 292, 200.6, 302.6, -0.4, 10.6, 66.92, 81.52},
      {134, 328, 133.7, 333.3, -0.3, 5.3, 76.04, 92.63},
      {67, 364, 66.9, 365.4, -0.1, 1.4, 85.16, 103.74},
      {0, 400, 0, 400, 0, 0, 94.27, 114.86},
  };
  for (int i = 1; i <= 12; ++i) {
    const Point& p = kPoints[i - 1];
    s.X0[i] = p.x0;
    s.Y0[i] = p.y0;
    s.X[i] = p.x;
    s.Y[i] = p.y;
    s.DXM[i] = p.dxm;
    s.DYM[i] = p.dym;
    s.S[i] = p.s;
    s.MSMAX[i] = p.msmax;
  }
  return s;
}

}  // namespace vimtak::testing
