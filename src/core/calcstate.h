// CALCSTATE: the one record of a calculation run.
//
// Every named quantity of the run lives here under its engineering name, so the code
// can be read against the formulas line by line. Reals are `Real` (stored as 64-bit,
// computed in 80-bit); counters are 16-bit signed integers. Point arrays are indexed
// from 1 with room for 50 entries, moment and stress arrays from 1 with room for 500;
// a run uses entries 1 to KT = 12. A value-initialised record holds 0 everywhere, which
// is the state every run starts from and which the stages rely on for the quantities a
// run leaves unset.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "core/real.h"

namespace vimtak {

// A fixed-size array indexed from 1 to N, as the formulas index their points.
template <typename T, int N>
class OneBased {
 public:
  constexpr T& operator[](int i) {
    assert(i >= 1 && i <= N);
    return items_[static_cast<std::size_t>(i - 1)];
  }
  constexpr const T& operator[](int i) const {
    assert(i >= 1 && i <= N);
    return items_[static_cast<std::size_t>(i - 1)];
  }
  static constexpr int capacity() { return N; }

 private:
  std::array<T, N> items_{};
};

inline constexpr int kPointRoom = 50;
// The design-load search makes at most this many trials; from this trial on the
// output warns that the sections are too small.
inline constexpr int kTrialLimit = 150;
inline constexpr int kMomentRoom = 500;

using PointArray = OneBased<Real, kPointRoom>;
using MomentArray = OneBased<Real, kMomentRoom>;

// NOLINTBEGIN(readability-identifier-naming): the quantities keep their engineering names.
struct CALCSTATE {
  // Counters.
  std::int16_t KS = 0;      // number of the current design-load trial
  std::int16_t PARMAT = 0;  // spring material code, 1 to 6
  std::int16_t PRPOS = 0;   // landing case: 1 operational work, otherwise maximum work
  std::int16_t KP = 0;      // load steps of a deflection analysis
  std::int16_t KT = 0;      // computation points of the spring model
  std::int16_t JP = 0;      // load step
  std::int16_t J = 0;       // point carrying the unit force
  std::int16_t I = 0;       // point, segment or report row

  // Answers of the dialog (spring dimensions in cm once converted).
  Real GS, SKR, PO, DELN, DELK, BN, BK;

  // Design set-up.
  Real PYMAX;                // trial (finally: design) vertical wheel load of one leg, kg
  Real AMD, PMDZ, DMD, POZ;  // tyre data
  Real E, GAM, SB;           // material: modulus kg/cm2, density g/cm3, strength kg/mm2
  Real VYE, VY, L;           // landing speeds m/s and the lift share
  Real KX, KZ, F;            // load shares and the safety factor
  Real XKOL, YKOL;           // wheel axle, cm

  // Spring model.
  Real XN, YN, XK, YK;  // root and wheel end of the spring, cm
  Real LRES, DL;        // chord length and one of its equal parts, cm
  Real A;               // the dimension being cubed
  Real V;               // volume of the spring proper, cm3
  PointArray X0, Y0;    // undeformed points, cm
  PointArray DEL;       // thickness at each point, cm
  PointArray B, D;      // section width and thickness by segment, cm
  PointArray DZ;        // segment lengths, cm
  PointArray JX, JY;    // second moments of area, cm4

  // Deflection analysis.
  Real DPY, DPZ, PY;    // load steps and the load applied so far, kg
  Real TMP, TM1, IT1;   // slopes of the moments and one segment integral
  Real DAP, APMAX;      // work of a step and of the whole analysis, kg*cm
  Real RZY;             // span value of the segment being placed, cm2
  PointArray X, Y;      // current shape, cm
  PointArray DY;        // vertical displacements of a step, cm
  PointArray DXM, DYM;  // displacements at the end of the analysis, cm
  MomentArray MP, M1;   // moments of a load step and of the unit load

  // Stresses.
  Real PZMAX, SMAXMAX;
  MomentArray MPMAX, MPMAXY, S, MSMAX;
  PointArray SY;

  // Energy balance and margins.
  Real DELY, DELX, DELYR, DELXR;  // displacements of the axle and of the spring end
  Real ARESS, PMD, DPN, DPP, DCT, WPOS, APNEV, WST, NY;
  Real GRES, ETA;
};
// NOLINTEND(readability-identifier-naming)

}  // namespace vimtak
