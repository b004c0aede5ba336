#include "spring/deflection.h"

#include <array>
#include <cmath>

#include "core/run_error.h"

namespace vimtak {
namespace {

constexpr int kMaxPoints = kPointRoom;

// Quantities that stay the same through every load step of a trial.
struct TrialConstants {
  // The bending stiffness E x JX[I] of each segment, as the segment integral forms
  // its divisor: the same operands, so the same extended value, every time.
  std::array<long double, kMaxPoints + 1> stiffness{};
};

void set_up(CALCSTATE& s, TrialConstants& trial) {
  s.DPY = s.PYMAX / s.KP;
  s.PY = 0;
  s.APMAX = 0;
  s.DPZ = s.DPY * s.KZ;
  for (int i = 1; i <= s.KT; ++i) {
    s.X[i] = s.X0[i];
    s.Y[i] = s.Y0[i];
  }
  for (int i = 1; i <= s.KT - 1; ++i) trial.stiffness[i] = s.E * s.JX[i];
}

// Moments of one load step (DPY, DPZ at the wheel axle) on the current shape.
void set_step_moments(CALCSTATE& s) {
  for (int i = 1; i <= s.KT; ++i) {
    s.MP[i] = (s.X[1] - s.X[i]) * s.DPY - (s.Y[i] - s.Y[1]) * s.DPZ;
    s.DY[i] = 0;
  }
}

// Moments of a unit vertical force at point j: nothing from the wheel up to j.
// Entries below j were set to 0 for an earlier j of the same step (j ascends from 1),
// so only j onwards is written.
void set_unit_moments(CALCSTATE& s, int j) {
  s.M1[j] = 0;
  for (int i = j + 1; i <= s.KT; ++i) s.M1[i] = s.X[j] - s.X[i];
}

// Vertical displacement of every point under the load step, by the unit-load method:
// the exact integral over each segment of the product of the two linear moments,
// over the segment's bending stiffness.
//
// Segments I < J carry no unit-load moment at either end; their integral is exactly
// zero and adding it leaves DY[J] (still +0 there) unchanged, so they are skipped.
// The slope TMP of a segment does not depend on J and is computed once per step.
void integrate_displacements(CALCSTATE& s, const TrialConstants& trial) {
  std::array<double, kMaxPoints + 1> step_slope{};
  for (int i = 1; i <= s.KT - 1; ++i) {
    s.TMP = (s.MP[i + 1] - s.MP[i]) / s.DZ[i];
    step_slope[i] = s.TMP.value();
  }
  for (int j = 1; j <= s.KT - 1; ++j) {
    set_unit_moments(s, j);
    for (int i = j; i <= s.KT - 1; ++i) {
      const Extended TMP = step_slope[i];
      const Extended DZ = s.DZ[i];
      const Extended MP = s.MP[i];
      const Extended M1 = s.M1[i];
      s.TM1 = (s.M1[i + 1] - M1) / DZ;
      s.IT1 = (s.TM1 * MP * DZ * DZ / 2 + MP * M1 * DZ + TMP * M1 * DZ * DZ / 2 +
               TMP * s.TM1 * DZ * DZ * DZ / 3) /
              trial.stiffness[i];
      s.DY[j] = s.IT1 + s.DY[j];
    }
  }
}

void add_step_work(CALCSTATE& s) {
  s.DAP = (s.DPY / 2 + s.PY) * s.DY[1];
  s.APMAX = s.DAP + s.APMAX;
}

void move_vertically(CALCSTATE& s) {
  for (int i = 1; i <= s.KT - 1; ++i) s.Y[i] = s.DY[i] + s.Y[i];
}

// Places the points horizontally from the root outwards so that every segment keeps
// its initial length. Returns false on a fold-over.
bool place_horizontally(CALCSTATE& s) {
  for (int i = s.KT; i >= 2; --i) {
    s.RZY = s.DZ[i - 1] * s.DZ[i - 1] - (s.Y[i] - s.Y[i - 1]) * (s.Y[i] - s.Y[i - 1]);
    if (stands_vertical(s.RZY)) {
      s.X[i - 1] = s.X[i];  // the segment stands vertical
    } else if (s.RZY < 0) {
      return false;
    } else {
      s.X[i - 1] = s.X[i] + std::sqrt(static_cast<Extended>(s.RZY));
    }
  }
  return true;
}

void set_displacements(CALCSTATE& s) {
  for (int i = 1; i <= s.KT; ++i) {
    s.DYM[i] = s.Y[i] - s.Y0[i];
    s.DXM[i] = s.X[i] - s.X0[i];
  }
}

}  // namespace

Outcome DEFLECTION(CALCSTATE& s) {
  TrialConstants trial;
  set_up(s, trial);
  for (int jp = 1; jp <= s.KP; ++jp) {
    s.JP = static_cast<std::int16_t>(jp);
    set_step_moments(s);
    integrate_displacements(s, trial);
    add_step_work(s);
    move_vertically(s);
    if (!place_horizontally(s)) {
      settle_floating_point();
      return Outcome::FoldOver;
    }
    s.PY = s.DPY + s.PY;
  }
  set_displacements(s);
  settle_floating_point();
  return Outcome::Completed;
}

}  // namespace vimtak
