/*
 * Bends the spring under a load raised in KP equal steps, and repeats that analysis trial by trial
 * until ENERGY asks for no further one, the spring folds over or the trial limit is passed. Each
 * step takes the moments from the current shape, integrates them against a unit-load moment for
 * the deflection of every point but the last, then rebuilds the abscissae from the fixed segment
 * lengths. The working values live in the CALCSTATE record, through which STRESSES and ENERGY
 * receive the completed deflection.
 */
#include "support/written_order_deflection.h"

#include <cmath>

#include "energy/energy.h"
#include "spring/stresses.h"

namespace vimtak::testing {

long double segment_integral_in_written_order(long double TM1, long double MP, long double M1,
                                              long double TMP, long double DZ, long double E,
                                              long double JX) {
  // The integral of (MP + TMP z)(M1 + TM1 z) for z from 0 to DZ, divided by E * JX, both moments
  // being linear along the segment.
  return (TM1 * MP * DZ * DZ / 2 + MP * M1 * DZ + TMP * M1 * DZ * DZ / 2 +
          TMP * TM1 * DZ * DZ * DZ / 3) /
         (E * JX);
}

Outcome deflection_in_written_order(CALCSTATE& s) {
  s.DPY = s.PYMAX / s.KP;
  s.PY = 0;
  s.APMAX = 0;
  s.DPZ = s.DPY * s.KZ;
  for (s.I = 1; s.I <= s.KT; ++s.I) {
    s.X[s.I] = s.X0[s.I];
    s.Y[s.I] = s.Y0[s.I];
  }
  for (s.JP = 1; s.JP <= s.KP; ++s.JP) {
    for (s.I = 1; s.I <= s.KT; ++s.I) {
      s.MP[s.I] = (s.X[1] - s.X[s.I]) * s.DPY - (s.Y[s.I] - s.Y[1]) * s.DPZ;
      s.DY[s.I] = 0;
    }
    for (s.J = 1; s.J <= s.KT - 1; ++s.J) {
      for (s.I = 1; s.I <= s.KT; ++s.I) {
        if (s.I <= s.J) {
          s.M1[s.I] = 0;
        } else {
          s.M1[s.I] = s.X[s.J] - s.X[s.I];
        }
      }
      for (s.I = 1; s.I <= s.KT - 1; ++s.I) {
        const int I = s.I;
        s.TMP = (s.MP[I + 1] - s.MP[I]) / s.DZ[I];
        s.TM1 = (s.M1[I + 1] - s.M1[I]) / s.DZ[I];
        s.IT1 = segment_integral_in_written_order(s.TM1, s.MP[I], s.M1[I], s.TMP, s.DZ[I], s.E,
                                                  s.JX[I]);
        s.DY[s.J] = s.IT1 + s.DY[s.J];
      }
    }
    // The load grows from PY to PY + DPY in this step, so the work is the mean force times the
    // movement of point 1; PY must therefore be raised after this line.
    s.DAP = (s.DPY / 2 + s.PY) * s.DY[1];
    s.APMAX = s.DAP + s.APMAX;
    for (s.I = 1; s.I <= s.KT - 1; ++s.I) s.Y[s.I] = s.DY[s.I] + s.Y[s.I];
    // Runs backwards because X[KT] stays put and each abscissa is built on the one after it.
    for (s.I = s.KT; s.I >= 2; --s.I) {
      const int I = s.I;
      s.RZY = s.DZ[I - 1] * s.DZ[I - 1] - (s.Y[I] - s.Y[I - 1]) * (s.Y[I] - s.Y[I - 1]);
      // This also takes in slightly negative values, so that a nearly vertical segment is not
      // reported as folded over.
      if (s.RZY == 0 || std::fabs(static_cast<long double>(s.RZY)) <= 0.0001L) {  // vertical
        s.X[I - 1] = s.X[I];
      } else if (s.RZY < 0) {
        return Outcome::FoldOver;
      } else {
        s.X[I - 1] = s.X[I] + std::sqrt(static_cast<long double>(s.RZY));
      }
    }
    s.PY = s.DPY + s.PY;
  }
  for (s.I = 1; s.I <= s.KT; ++s.I) {
    s.DYM[s.I] = s.Y[s.I] - s.Y0[s.I];
    s.DXM[s.I] = s.X[s.I] - s.X0[s.I];
  }
  return Outcome::Completed;
}

Ending search_in_written_order(CALCSTATE& s) {
  s.KS = 1;
  for (;;) {
    if (deflection_in_written_order(s) == Outcome::FoldOver) return Ending::FoldOver;
    STRESSES(s);
    if (!ENERGY(s)) return Ending::Converged;
    s.KS = static_cast<std::int16_t>(s.KS + 1);
    if (s.KS > kTrialLimit) return Ending::NotConverged;
  }
}

}  // namespace vimtak::testing
