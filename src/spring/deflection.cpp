#include "spring/deflection.h"

#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>

#include "core/run_error.h"
#include "spring/deflection_record.h"
#include "spring/segment_integrals.h"

namespace vimtak {
namespace {

constexpr int kMaxPoints = kPointRoom;
constexpr int kMaxPairs = (kMaxPoints - 1) * kMaxPoints / 2;
// The unit-load moments of one load step: for the unit force at each J, M1[J] .. M1[KT].
constexpr int kMaxUnitMoments = kMaxPairs + kMaxPoints;

// Quantities that stay the same through every load step of a trial.
struct TrialConstants {
  // Per segment: DZ, E and JX; MP and TMP are filled in by each load step.
  std::array<SegmentTerms, kMaxPoints + 1> segments{};
  // The pairs (J, I), I >= J, segment after segment (the pairs of segment I, for J = 1
  // to I, one after the other): the segment of each, where its unit moment M1[I] under
  // the unit force at J stands among the step's unit moments (M1[I + 1] follows it),
  // and where the pairs of each segment start (those of segment I at column_start[I - 1];
  // column_start[KT - 1] is the number of pairs).
  int pairs = 0;
  std::array<int, kMaxPairs> segment_of{};
  std::array<int, kMaxPairs> moment_of{};
  std::array<int, kMaxPoints> column_start{};
  // Whether every segment's MP / 2 and TMP / 2 are exact in this load step.
  bool halves_exact = true;
  // A segment of zero length or zero stiffness divides by zero in the first load
  // step. Such a trial goes through the pairs in the order written, so that the run
  // stops at the same formula, with the same code (the pairs of one step are taken in
  // another order otherwise, and an overflow or another pair's 0 / 0 could come first).
  bool in_written_order = false;
};

void set_up(CALCSTATE& s, TrialConstants& trial) {
  set_load_step(s);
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
  std::array<int, kMaxPoints> row_start{};  // where M1[J] .. M1[KT] under J stand
  for (int j = 2; j <= s.KT - 1; ++j) row_start[j] = row_start[j - 1] + s.KT - j + 2;
  for (int i = 1; i <= s.KT - 1; ++i) {
    trial.column_start[i - 1] = trial.pairs;
    for (int j = 1; j <= i; ++j) {
      trial.segment_of[trial.pairs] = i;
      trial.moment_of[trial.pairs] = row_start[j] + i - j;
      ++trial.pairs;
    }
  }
  trial.column_start[s.KT - 1] = trial.pairs;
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

// One load step's work goes through the same passes for one analysis or for two taken
// side by side (N = 1 or 2): in each pass the formulas of the two are independent of
// one another, so that the machine works on one while the other waits. Each analysis
// has its own record and its own trial constants; both have the same points (KT).
template <int N>
struct Analyses {
  std::array<CALCSTATE*, N> s;
  std::array<TrialConstants*, N> trial;
};

// Moments of one load step (DPY, DPZ at the wheel axle) on the current shape.
template <int N>
void set_step_moments(const Analyses<N>& an) {
  const int kt = an.s[0]->KT;
  for (int i = 1; i <= kt; ++i) {
    for (CALCSTATE* s : an.s) {
      s->MP[i] = (s->X[1] - s->X[i]) * s->DPY - (s->Y[i] - s->Y[1]) * s->DPZ;
      s->DY[i] = 0;
    }
  }
}

// The slope TMP of each segment's load-step moment: it does not depend on J and is
// computed once per step.
template <int N>
void set_step_slopes(const Analyses<N>& an) {
  const int kt = an.s[0]->KT;
  std::array<bool, N> all_exact;
  all_exact.fill(true);
  for (int i = 1; i <= kt - 1; ++i) {
    for (int a = 0; a < N; ++a) {
      CALCSTATE& s = *an.s[a];
      s.TMP = (s.MP[i + 1] - s.MP[i]) / s.DZ[i];
      SegmentTerms& segment = an.trial[a]->segments[i];
      segment.MP = s.MP[i];
      segment.TMP = s.TMP.value();
      segment.MP_half = segment.MP / 2;
      segment.TMP_half = segment.TMP / 2;
      if (!halves_surely_exact(segment.MP) || !halves_surely_exact(segment.TMP)) {
        all_exact[a] = false;
      }
    }
  }
  for (int a = 0; a < N; ++a) an.trial[a]->halves_exact = all_exact[a];
}

// Vertical displacement of every point under the load step, by the unit-load method:
// the exact integral over each segment of the product of the two linear moments,
// over the segment's bending stiffness, summed into DY[J] in ascending I.
//
// Segments I < J carry no unit-load moment at either end; their integral is exactly
// zero and adding it leaves DY[J] (still +0 there) unchanged, so they are skipped.
//
// One load step's work is done in three passes, each a set of formulas independent of
// one another, so that none waits on the one before: the unit moments under every
// unit force J, then the slopes and segment integrals of every pair (J, I), I >= J,
// then the sums DY[J], all side by side, each in ascending I as written. Every value is
// the one the formulas give for its pair, rounded to 64 bits where the quantity is
// stored.
struct StepPairs {
  // M1[J] .. M1[KT] under the unit force at J, for J = 1 .. KT - 1 one after the other.
  std::array<double, kMaxUnitMoments> unit_moment;
  // TM1 and IT1 of the pairs (J, I), I >= J, in the order of the trial's pairs.
  std::array<double, kMaxPairs> unit_slope;
  std::array<double, kMaxPairs> integral;
};

template <int N>
void set_unit_moments(const Analyses<N>& an, StepPairs* pairs) {
  const int kt = an.s[0]->KT;
  int k = 0;
  for (int j = 1; j <= kt - 1; ++j) {
    for (int a = 0; a < N; ++a) pairs[a].unit_moment[k] = 0;  // M1[J]: nothing up to J
    ++k;
    for (int i = j + 1; i <= kt; ++i, ++k) {
      for (int a = 0; a < N; ++a) {
        const CALCSTATE& s = *an.s[a];
        pairs[a].unit_moment[k] = static_cast<double>(static_cast<Extended>(s.X[j]) - s.X[i]);
      }
    }
  }
}

template <int N>
void integrate_displacements(const Analyses<N>& an) {
  const TrialConstants& layout = *an.trial[0];  // the pairs are the same in each
  const int kt = an.s[0]->KT;
  std::array<StepPairs, N> pairs;
  std::array<PairColumns, N> columns;
  bool halves_exact = true;
  set_unit_moments(an, pairs.data());
  for (int a = 0; a < N; ++a) {
    columns[a] = PairColumns{an.trial[a]->segments.data(), pairs[a].unit_moment.data(),
                             pairs[a].unit_slope.data(), pairs[a].integral.data()};
    halves_exact = halves_exact && an.trial[a]->halves_exact;
  }
  set_slopes_and_integrals(columns.data(), N, layout.segment_of.data(), layout.moment_of.data(),
                           layout.column_start.data(), kt - 1, halves_exact);
  // DY[J] is +0 from the step's moments on; the pairs come segment after segment.
  int p = 0;
  for (int i = 1; i <= kt - 1; ++i) {
    for (int j = 1; j <= i; ++j, ++p) {
      for (int a = 0; a < N; ++a) {
        CALCSTATE& s = *an.s[a];
        const Extended IT1 = pairs[a].integral[p];
        s.DY[j] = IT1 + s.DY[j];
      }
    }
  }
  // What the last pair, the unit force at KT - 1 on segment KT - 1, leaves behind
  // (M1[1] .. M1[KT - 1] are +0 from the trial's set-up on).
  for (int a = 0; a < N; ++a) {
    CALCSTATE& s = *an.s[a];
    s.M1[kt] = pairs[a].unit_moment[layout.moment_of[layout.pairs - 1] + 1];
    s.TM1 = pairs[a].unit_slope[layout.pairs - 1];
    s.IT1 = pairs[a].integral[layout.pairs - 1];
  }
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

template <int N>
void move_vertically(const Analyses<N>& an) {
  const int kt = an.s[0]->KT;
  for (int i = 1; i <= kt - 1; ++i) {
    for (CALCSTATE* s : an.s) s->Y[i] = s->DY[i] + s->Y[i];
  }
}

// Places point I - 1 horizontally from point I so that segment I - 1 keeps its initial
// length. Returns false on a fold-over.
bool place_point(CALCSTATE& s, int i) {
  s.RZY = s.DZ[i - 1] * s.DZ[i - 1] - (s.Y[i] - s.Y[i - 1]) * (s.Y[i] - s.Y[i - 1]);
  if (stands_vertical(s.RZY)) {
    s.X[i - 1] = s.X[i];  // the segment stands vertical
  } else if (s.RZY < 0) {
    return false;
  } else {
    s.X[i - 1] = s.X[i] + std::sqrt(static_cast<Extended>(s.RZY));
  }
  return true;
}

// Places the points horizontally from the root outwards so that every segment keeps
// its initial length; an analysis that folds over stops there. Returns, for each,
// whether it was placed whole.
template <int N>
std::array<bool, N> place_horizontally(const Analyses<N>& an) {
  std::array<bool, N> placed;
  placed.fill(true);
  for (int i = an.s[0]->KT; i >= 2; --i) {
    for (int a = 0; a < N; ++a) {
      if (placed[a]) placed[a] = place_point(*an.s[a], i);
    }
  }
  return placed;
}

void set_displacements(CALCSTATE& s) {
  for (int i = 1; i <= s.KT; ++i) {
    s.DYM[i] = s.Y[i] - s.Y0[i];
    s.DXM[i] = s.X[i] - s.X0[i];
  }
}

// One load step, JP, of every analysis. Returns, for each, whether it was placed whole
// (false: it folded over, and its load PY stays as it was). A trial that divides by
// zero is integrated in the order written; it goes alone.
template <int N>
std::array<bool, N> load_step(const Analyses<N>& an, int jp) {
  for (CALCSTATE* s : an.s) s->JP = static_cast<std::int16_t>(jp);
  set_step_moments(an);
  if (N == 1 && an.trial[0]->in_written_order) {
    integrate_displacements_in_written_order(*an.s[0], *an.trial[0]);
  } else {
    set_step_slopes(an);
    integrate_displacements(an);
  }
  for (CALCSTATE* s : an.s) add_step_work(*s);
  move_vertically(an);
  const std::array<bool, N> placed = place_horizontally(an);
  for (int a = 0; a < N; ++a) {
    if (placed[a]) an.s[a]->PY = an.s[a]->DPY + an.s[a]->PY;
  }
  return placed;
}

// The load steps from `first` on of one analysis.
Outcome deflect_from(CALCSTATE& s, TrialConstants& trial, int first) {
  const Analyses<1> one{{&s}, {&trial}};
  for (int jp = first; jp <= s.KP; ++jp) {
    if (!load_step(one, jp)[0]) {
      settle_floating_point();
      return Outcome::FoldOver;
    }
  }
  set_displacements(s);
  settle_floating_point();
  return Outcome::Completed;
}

}  // namespace

Outcome DEFLECTION(CALCSTATE& s) {
  TrialConstants trial;
  set_up(s, trial);
  return deflect_from(s, trial, 1);
}

bool deflect_two(CALCSTATE& a, CALCSTATE& b, Outcome& a_outcome, Outcome& b_outcome) {
  if (a.KT != b.KT || a.KP != b.KP) return false;
  // Neither stops here: whatever either raises is looked at when both are done.
  std::fenv_t held;
  std::feholdexcept(&held);
  TrialConstants a_trial;
  TrialConstants b_trial;
  set_up(a, a_trial);
  set_up(b, b_trial);
  bool together = !a_trial.in_written_order && !b_trial.in_written_order;
  if (together) {
    const Analyses<2> both{{&a, &b}, {&a_trial, &b_trial}};
    a_outcome = b_outcome = Outcome::Completed;
    int jp = 1;
    for (; jp <= a.KP; ++jp) {
      const std::array<bool, 2> placed = load_step(both, jp);
      if (!placed[0]) a_outcome = Outcome::FoldOver;
      if (!placed[1]) b_outcome = Outcome::FoldOver;
      if (!placed[0] || !placed[1]) break;
    }
    if (jp > a.KP) {
      set_displacements(a);
      set_displacements(b);
    } else if (a_outcome == Outcome::Completed) {
      a_outcome = deflect_from(a, a_trial, jp + 1);
    } else if (b_outcome == Outcome::Completed) {
      b_outcome = deflect_from(b, b_trial, jp + 1);
    }
    settle_floating_point();
    together = std::fetestexcept(kStoppingExceptions) == 0;
  }
  std::fesetenv(&held);
  return together;
}

}  // namespace vimtak
