#include "spring/deflection.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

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
  for (int i = 1; i <= s.KT - 1; ++i) s.M1[i] = 0;
  for (int j = 1; j <= s.KT - 1; ++j) {
    trial.row_start[j] = trial.pairs;
    for (int i = j; i <= s.KT - 1; ++i) trial.segment_of[trial.pairs++] = i;
  }
}

// Whether x / 2 is surely exact in 64 bits: x is zero or a normal number of at least
// 2^-1021, so that its half is normal again. Decided on the bits, without a
// floating-point comparison; a number it rejects merely takes the formula as written.
bool halves_surely_exact(double x) {
  const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63);
  constexpr std::uint64_t kLeast = std::uint64_t{2} << 52;         // biased exponent 2
  constexpr std::uint64_t kInfinity = std::uint64_t{0x7ff} << 52;  // and beyond it
  return magnitude == 0 || (magnitude >= kLeast && magnitude < kInfinity);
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
  bool all_exact = true;
  for (int i = 1; i <= s.KT - 1; ++i) {
    s.TMP = (s.MP[i + 1] - s.MP[i]) / s.DZ[i];
    SegmentTerms& segment = trial.segments[i];
    segment.MP = s.MP[i];
    segment.TMP = s.TMP.value();
    segment.MP_half = segment.MP / 2;
    segment.TMP_half = segment.TMP / 2;
    if (!halves_surely_exact(segment.MP) || !halves_surely_exact(segment.TMP)) all_exact = false;
  }
  trial.halves_exact = all_exact;
}

// Vertical displacement of every point under the load step, by the unit-load method:
// the exact integral over each segment of the product of the two linear moments,
// over the segment's bending stiffness, summed into DY[J] in ascending I.
//
// Segments I < J carry no unit-load moment at either end; their integral is exactly
// zero and adding it leaves DY[J] (still +0 there) unchanged, so they are skipped.
//
// One load step's work is done in three passes, each a set of formulas independent of
// one another, so that none waits on the one before: the unit moments for every pair
// (J, I), I >= J, then the slopes and segment integrals of every pair, then the sums
// DY[J], all rows side by side, each in ascending I as written. Every value is the one
// the formulas give for its pair, rounded to 64 bits where the quantity is stored.
struct StepPairs {
  // The pairs (J, I), I >= J, row after row: M1[I] and M1[I + 1] under the unit force
  // at J, TM1 and IT1.
  std::array<double, kMaxPairs> unit_moment;
  std::array<double, kMaxPairs> unit_moment_end;
  std::array<double, kMaxPairs> unit_slope;
  std::array<double, kMaxPairs> integral;
  double last_unit_moment;  // M1[KT] under the unit force at KT - 1
};

void set_unit_moments(const CALCSTATE& s, StepPairs& pairs) {
  int p = 0;
  for (int j = 1; j <= s.KT - 1; ++j) {
    const Extended xj = s.X[j];
    double m1 = 0;  // M1[J]: nothing from the wheel up to J
    for (int i = j; i <= s.KT - 1; ++i, ++p) {
      const double m1_next = static_cast<double>(xj - s.X[i + 1]);
      pairs.unit_moment[p] = m1;
      pairs.unit_moment_end[p] = m1_next;
      m1 = m1_next;
    }
    pairs.last_unit_moment = m1;
  }
}

void integrate_displacements(CALCSTATE& s, const TrialConstants& trial) {
  const int kt = s.KT;
  StepPairs pairs;
  set_unit_moments(s, pairs);
  set_slopes_and_integrals(trial.segments.data(), trial.segment_of.data(), pairs.unit_moment.data(),
                           pairs.unit_moment_end.data(), trial.pairs, trial.halves_exact,
                           pairs.unit_slope.data(), pairs.integral.data());
  // DY[J] is +0 from the step's moments on.
  for (int i = 1; i <= kt - 1; ++i) {
    for (int j = 1; j <= i; ++j) {
      const Extended IT1 = pairs.integral[trial.row_start[j] + i - j];
      s.DY[j] = IT1 + s.DY[j];
    }
  }
  // What the last pair, the unit force at KT - 1 on segment KT - 1, leaves behind
  // (M1[1] .. M1[KT - 1] are +0 from the trial's set-up on).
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
