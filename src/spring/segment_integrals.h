// The segment integrals of one load step: for a unit force at point J and a segment
// I >= J, the exact integral over the segment of the product of the load-step moment
// and the unit-load moment, over the segment's bending stiffness:
//
//   IT1 = (TM1 x MP x DZ x DZ / 2 + MP x M1 x DZ + TMP x M1 x DZ x DZ / 2
//          + TMP x TM1 x DZ x DZ x DZ / 3) / (E x JX)
//
// evaluated left to right in extended precision and rounded to 64 bits. The pairs are
// independent of one another, so they are computed one after the other in a loop of
// their own, where none waits on the one before.
#pragma once

namespace vimtak {

// What a segment I contributes to every pair on it in one load step.
struct SegmentTerms {
  double MP;   // MP[I], the load-step moment at the segment's first point
  double TMP;  // the load-step moment's slope along the segment
  double DZ;   // DZ[I]
  double E;    // E and JX[I]: the stiffness is formed anew for every pair, as written
  double JX;   // (two cheap operations, cheaper than reloading an 80-bit value)
  // MP / 2 and TMP / 2 rounded to 64 bits.
  double MP_half;
  double TMP_half;
};

// Whether MP / 2 and TMP / 2 of `segment` are exact in 64 bits.
inline bool halves_exact(const SegmentTerms& segment) {
  return static_cast<long double>(segment.MP_half) * 2 == segment.MP &&
         static_cast<long double>(segment.TMP_half) * 2 == segment.TMP;
}

// One pair's IT1, every operation as written.
double segment_integral(const SegmentTerms& segment, long double TM1, long double M1);

// IT1[p] for the pairs p = 0 .. count - 1: pair p lies on segment `segment_of[p]`
// (an index into `segments`) with the unit-load moment M1[p] at the segment's first
// point and its slope TM1[p]. `halves_exact`: whether every segment's halves are
// exact. No stiffness may be zero.
void set_segment_integrals(const SegmentTerms* segments, const int* segment_of, const double* TM1,
                           const double* M1, int count, bool halves_exact, double* IT1);

}  // namespace vimtak
