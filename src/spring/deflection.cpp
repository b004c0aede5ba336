#include "spring/deflection.h"

#include <array>
#include <cmath>

#include "core/run_error.h"
#include "spring/segment_integrals.h"

namespace vimtak {
namespace {

constexpr int kMaxPoints = kPointRoom;
constexpr int kMaxPairs = (kMaxPoints - 1) * kMaxPoints / 2;

// Quantities that stay the same through every load step of a trial.
struct TrialConstants {
  // Per segment: DZ, E and JX; MP and TMP are filled in by each load step.
  std::array<SegmentTerms, kMaxPoints + 1> segments{};
  // The pairs (J, I), I >= J, row after row: the segment of each, and where each row
  // starts.
  int pairs = 0;
  std::array<int, kMaxPairs> segment_of{};
  std::array<int, kMaxPoints + 1> row_start{};
  // Whether every segment's MP / 2 and TMP / 2 are exact in this load step.
  bool halves_exact = true;
  // A segment of zero length or zero stiffness divides by zero in the first load
  // step. Such a trial goes through the pairs in the order written, so that the run
  // stops at the same formula, with the same code (the pairs of one step are taken in
  // another order otherwise, and an overflow or another pair's 0 / 0 could come first).
  bool in_written_order = false;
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
  for (int i = 1; i <= s.KT - 1; ++i) {
    SegmentTerms& segment = trial.segments[i];
    segment.DZ = s.DZ[i];
    segment.E = s.E;
    segment.JX = s.JX[i];
    if (segment.DZ == 0 || s.E * s.JX[i] == 0) trial.in_written_order = true;
  }
  for (int j = 1; j <= s.KT - 1; ++j) {
    trial.row_start[j] = trial.pairs;
    for (int i = j; i <= s.KT - 1; ++i) trial.segment_of[trial.pairs++] = i;
  }
}

// Moments of one load step (DPY, DPZ at the wheel axle) on the current shape.
void set_step_moments(CALCSTATE& s) {
  for (int i = 1; i <= s.KT; ++i) {
    s.MP[i] = (s.X[1] - s.X[i]) * s.DPY - (s.Y[i] - s.Y[1]) * s.DPZ;
    s.DY[i] = 0;
  }
}

// The slope TMP of each segment's load-step moment: it does not depend on J and is
// computed once per step.
void set_step_slopes(CALCSTATE& s, TrialConstants& trial) {
  trial.halves_exact = true;
  for (int i = 1; i <= s.KT - 1; ++i) {
    s.TMP = (s.MP[i + 1] - s.MP[i]) / s.DZ[i];
    SegmentTerms& segment = trial.segments[i];
    segment.MP = s.MP[i];
    segment.TMP = s.TMP.value();
    segment.MP_half = segment.MP / 2;
    segment.TMP_half = segment.TMP / 2;
    trial.halves_exact = trial.halves_exact && halves_exact(segment);
  }
}

// Vertical displacement of every point under the load step, by the unit-load method:
// the exact integral over each segment of the product of the two linear moments,
// over the segment's bending stiffness, summed into DY[J] in ascending I.
//
// Segments I < J carry no unit-load moment at either end; their integral is exactly
// zero and adding it leaves DY[J] (still +0 there) unchanged, so they are skipped.
//
// One load step's work is done in three passes, each a set of formulas independent of
// one another, so that none waits on the one before: the unit moments and their
// slopes for every pair (J, I), I >= J, then the segment integrals of every pair,
// then the sums DY[J], all rows side by side, each in ascending I as written. Every
// value is the one the formulas give for its pair, rounded to 64 bits where the
// quantity is stored.
struct StepPairs {
  // The pairs (J, I), I >= J, row after row: M1[I] and TM1 under the unit force at J,
  // and IT1.
  std::array<double, kMaxPairs> unit_moment;
  std::array<double, kMaxPairs> unit_slope;
  std::array<double, kMaxPairs> integral;
  double last_unit_moment;  // M1[KT] under the unit force at KT - 1
};

void set_unit_moments_and_slopes(const CALCSTATE& s, StepPairs& pairs) {
  int p = 0;
  for (int j = 1; j <= s.KT - 1; ++j) {
    const Extended xj = s.X[j];
    double m1 = 0;  // M1[J]: nothing from the wheel up to J
    for (int i = j; i <= s.KT - 1; ++i, ++p) {
      const double m1_next = static_cast<double>(xj - s.X[i + 1]);
      pairs.unit_moment[p] = m1;
      pairs.unit_slope[p] = static_cast<double>((static_cast<Extended>(m1_next) - m1) / s.DZ[i]);
      m1 = m1_next;
    }
    pairs.last_unit_moment = m1;
  }
}

void integrate_displacements(CALCSTATE& s, const TrialConstants& trial) {
  const int kt = s.KT;
  StepPairs pairs;
  set_unit_moments_and_slopes(s, pairs);
  set_segment_integrals(trial.segments.data(), trial.segment_of.data(), pairs.unit_slope.data(),
                        pairs.unit_moment.data(), trial.pairs, trial.halves_exact,
                        pairs.integral.data());
  std::array<double, kMaxPoints + 1> dy{};
  for (int i = 1; i <= kt - 1; ++i) {
    for (int j = 1; j <= i; ++j) {
      const Extended IT1 = pairs.integral[trial.row_start[j] + i - j];
      dy[j] = static_cast<double>(IT1 + dy[j]);
    }
  }
  for (int j = 1; j <= kt - 1; ++j) s.DY[j] = dy[j];
  // What the last pair, the unit force at KT - 1 on segment KT - 1, leaves behind.
  for (int i = 1; i <= kt - 1; ++i) s.M1[i] = 0;
  s.M1[kt] = pairs.last_unit_moment;
  s.TM1 = pairs.unit_slope[trial.pairs - 1];
  s.IT1 = pairs.integral[trial.pairs - 1];
}

// The same, pair after pair and formula after formula exactly as written, for a
// trial that divides by zero: every segment for every J (those before J then give
// 0 / 0), the slope TMP anew for every pair.
void integrate_displacements_in_written_order(CALCSTATE& s, TrialConstants& trial) {
  for (int j = 1; j <= s.KT - 1; ++j) {
    for (int i = 1; i <= s.KT; ++i) {
      if (i <= j) {
        s.M1[i] = 0;
      } else {
        s.M1[i] = s.X[j] - s.X[i];
      }
    }
    for (int i = 1; i <= s.KT - 1; ++i) {
      SegmentTerms& segment = trial.segments[i];
      s.TMP = (s.MP[i + 1] - s.MP[i]) / s.DZ[i];
      segment.MP = s.MP[i];
      segment.TMP = s.TMP.value();
      s.TM1 = (s.M1[i + 1] - s.M1[i]) / s.DZ[i];
      s.IT1 = segment_integral(segment, s.TM1, s.M1[i]);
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
    if (trial.in_written_order) {
      integrate_displacements_in_written_order(s, trial);
    } else {
      set_step_slopes(s, trial);
      integrate_displacements(s, trial);
    }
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
