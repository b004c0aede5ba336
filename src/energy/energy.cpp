#include "energy/energy.h"

#include "core/landing_case.h"
#include "core/run_error.h"

namespace vimtak {
namespace {

void set_displacements(CALCSTATE& s) {
  s.DELY = s.Y[1] - s.Y0[1];
  s.DELX = s.X[1] - s.X0[1];
  s.DELYR = s.Y[2] - s.Y0[2];
  s.DELXR = s.X[2] - s.X0[2];
}

// Tyre deflection grows with the load, up to its largest deflection DMD.
void set_tyre_deflection(CALCSTATE& s) {
  s.PMD = s.PO * s.PMDZ / s.POZ;
  s.DPN = s.PYMAX / s.PMD * s.DMD;
  if (s.DPN > s.DMD) {
    s.DPP = s.DMD;
  } else {
    s.DPP = s.DPN;
  }
}

// Operational work adds the weight not carried by the lift working over the whole
// travel of the wheel; both cases take the kinetic energy of the vertical descent.
void set_normative_energy(CALCSTATE& s) {
  if (is_operational_landing(s.PRPOS)) {
    s.WPOS = (1 - s.L) * 9.81L * s.DCT * s.GS + s.VY * s.GS * s.VY / 2.0L;
  } else {
    s.WPOS = s.VY * s.GS * s.VY / 2.0L;
  }
}

void set_tyre_work(CALCSTATE& s) {
  const Extended ratio = s.PYMAX / s.PMD;
  s.APNEV = ratio * ratio * s.AMD;
}

}  // namespace

bool ENERGY(CALCSTATE& s) {
  set_displacements(s);
  s.ARESS = s.APMAX * 0.0981L;  // kg*cm to N*m
  set_tyre_deflection(s);
  s.DCT = s.DELY * 0.01L + s.DPP;
  set_normative_energy(s);
  set_tyre_work(s);
  s.WST = (s.APNEV + s.ARESS) * 2.0L;
  s.NY = 2.0L * s.PYMAX / s.GS + s.L;
  const bool too_high = s.WST / s.WPOS - 1 > 0.01L;
  settle_floating_point();
  if (too_high) lower_trial_load(s);
  return too_high;
}

void lower_trial_load(CALCSTATE& s) {
  s.PYMAX = s.PYMAX - s.DPY;
}

void MARGINS(CALCSTATE& s) {
  s.GRES = s.V * s.GAM / 1000.0L;
  if (is_operational_landing(s.PRPOS)) {
    s.ETA = s.SB / (s.F * s.SMAXMAX);
  } else {
    s.ETA = 0;
  }
  settle_floating_point();
}

}  // namespace vimtak
