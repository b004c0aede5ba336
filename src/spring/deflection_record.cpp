/*
 * Divides the full trial load into equal steps for an analysis and copies a finished analysis
 * field by field, leaving the inputs of `to` untouched.
 */
#include "spring/deflection_record.h"

namespace vimtak {

void set_load_step(CALCSTATE& s) {
  s.DPY = s.PYMAX / s.KP;
}

void take_deflection(CALCSTATE& to, const CALCSTATE& from, Outcome outcome) {
  to.DPY = from.DPY;
  to.DPZ = from.DPZ;
  to.PY = from.PY;
  to.TMP = from.TMP;
  to.TM1 = from.TM1;
  to.IT1 = from.IT1;
  to.DAP = from.DAP;
  to.APMAX = from.APMAX;
  to.RZY = from.RZY;
  to.JP = from.JP;
  for (int i = 1; i <= from.KT; ++i) {
    to.X[i] = from.X[i];
    to.Y[i] = from.Y[i];
    to.DY[i] = from.DY[i];
    to.MP[i] = from.MP[i];
    to.M1[i] = from.M1[i];
    // After a fold-over `to` keeps its earlier DXM and DYM.
    if (outcome == Outcome::Completed) {
      to.DXM[i] = from.DXM[i];
      to.DYM[i] = from.DYM[i];
    }
  }
}

}  // namespace vimtak
