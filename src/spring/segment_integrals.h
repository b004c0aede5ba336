// The unit-load slopes and segment integrals of one load step: for a unit force at
// point J and a segment I >= J with the unit-load moments M1 at the segment's first
// point and M1_end at its last,
//
//   TM1 = (M1_end - M1) / DZ
//   IT1 = (TM1 x MP x DZ x DZ / 2 + MP x M1 x DZ + TMP x M1 x DZ x DZ / 2
//          + TMP x TM1 x DZ x DZ x DZ / 3) / (E x JX)
//
// each evaluated left to right in extended precision and rounded to 64 bits. The pairs
// are independent of one another, so they are computed one after the other in a loop
// of their own, where none waits on the one before.
#pragma once

namespace vimtak {

// What a segment I contributes to every pair on it in one load step.
struct SegmentTerms {
  double MP;   // MP[I], the load-step moment at the segment's first point
  double TMP;  // the load-step moment's slope along the segment
  double DZ;   // DZ[I]
  double E;    // E and JX[I]: the stiffness E x JX is formed once a load step for all
  double JX;   // the pairs on the segment (and anew for every pair as written)
  // MP / 2 and TMP / 2 rounded to 64 bits.
  double MP_half;
  double TMP_half;
};

// One pair's IT1, every operation as written.
double segment_integral(const SegmentTerms& segment, long double TM1, long double M1);

// One load step of one analysis: its segments, its unit-load moments, and where the
// slopes and integrals of its pairs go.
struct PairColumns {
  const SegmentTerms* segments;
  const double* M1;
  double* TM1;
  double* IT1;
};

// TM1[p] and IT1[p] for the pairs of `analyses` (1 or 2 load steps of as many analyses
// with the same points, taken side by side), segment after segment: the pairs on the
// c-th segment are column_start[c] .. column_start[c + 1] - 1, for c = 0 .. columns - 1.
// Pair p lies on segment `segment_of[p]` (an index into `segments`), with the unit-load
// moments M1[moment_of[p]] and M1[moment_of[p] + 1] at the segment's ends.
// `halves_exact`: whether every segment's halves are exact in every one of them. No
// length and no stiffness may be zero.
void set_slopes_and_integrals(const PairColumns* analyses, int analysis_count,
                              const int* segment_of, const int* moment_of, const int* column_start,
                              int columns, bool halves_exact);

}  // namespace vimtak
