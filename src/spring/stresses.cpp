#include "spring/stresses.h"

#include "core/run_error.h"

namespace vimtak {
namespace {

void set_moments(CALCSTATE& s) {
  s.PZMAX = s.PYMAX * s.KZ;
  for (int i = 1; i <= s.KT; ++i) {
    s.MPMAX[i] = (s.X[1] - s.X[i]) * s.PYMAX - (s.Y[i] - s.Y[1]) * s.PZMAX;
    s.MPMAXY[i] = s.PYMAX * s.KX * (s.X[1] - s.X[i]);
  }
}

// Moment over second moment of area times half the section gives kg/cm2; / 100 kg/mm2.
void set_stresses(CALCSTATE& s) {
  s.SMAXMAX = 0;
  s.S[1] = 0;
  s.MSMAX[1] = 0;
  for (int i = 2; i <= s.KT; ++i) {
    s.S[i] = s.MPMAX[i] / s.JX[i] * s.D[i] / 2.0L / 100.0L;
    s.SY[i] = s.MPMAXY[i] / s.JY[i] * s.B[i] / 2.0L / 100.0L;
    s.MSMAX[i] = s.SY[i] + s.S[i];
    if (s.MSMAX[i] > s.SMAXMAX) s.SMAXMAX = s.MSMAX[i];
  }
}

}  // namespace

void STRESSES(CALCSTATE& s) {
  set_moments(s);
  set_stresses(s);
  settle_floating_point();
}

}  // namespace vimtak
