#include "spring/segment_integrals.h"

#include <array>

#include "core/real.h"

namespace vimtak {

namespace {

// E x JX of the segment. A product of two 64-bit numbers: it neither overflows nor
// raises anything else in extended precision, so it may be formed before the rest of
// the formula, or once for all the pairs on the segment.
Extended stiffness(const SegmentTerms& segment) {
  return segment.E * static_cast<Extended>(segment.JX);
}

// IT1 with the segment's stiffness EJX formed beforehand.
double integral_as_written(const SegmentTerms& segment, Extended TM1, Extended M1, Extended EJX) {
  const Extended MP = segment.MP;
  const Extended DZ = segment.DZ;
  const Extended TMP = segment.TMP;
  return static_cast<double>((TM1 * MP * DZ * DZ / 2 + MP * M1 * DZ + TMP * M1 * DZ * DZ / 2 +
                              TMP * TM1 * DZ * DZ * DZ / 3) /
                             EJX);
}

// The same with the halves: a product of a few 64-bit numbers lies far inside the
// extended range, where halving is exact, so a x b x c / 2 and a x (b / 2) x c round
// alike at every step, given that b / 2 itself is exact in 64 bits. Two operations
// fewer.
double segment_integral_by_halves(const SegmentTerms& segment, Extended TM1, Extended M1,
                                  Extended EJX) {
  const Extended MP = segment.MP;
  const Extended DZ = segment.DZ;
  const Extended TMP = segment.TMP;
  return static_cast<double>((TM1 * segment.MP_half * DZ * DZ + MP * M1 * DZ +
                              segment.TMP_half * M1 * DZ * DZ + TMP * TM1 * DZ * DZ * DZ / 3) /
                             EJX);
}

// M1 points to the moment at the segment's first point; the one at its last follows.
double unit_slope(const SegmentTerms& segment, const double* M1) {
  return static_cast<double>((static_cast<Extended>(M1[1]) - M1[0]) / segment.DZ);
}

// A pair's slope is divided out this many pairs ahead of its integral: the divider
// then works on later slopes while the multiplications of earlier integrals go on,
// and no integral waits on the division that gives its slope.
constexpr int kSlopesAhead = 3;

template <int N, typename Integral>
void slopes_and_integrals(const PairColumns* analyses, const int* segment_of, const int* moment_of,
                          const int* column_start, int columns, Integral integral) {
  const int count = column_start[columns];
  const int ahead = count < kSlopesAhead ? count : kSlopesAhead;
  for (int p = 0; p < ahead; ++p) {
    for (int a = 0; a < N; ++a) {
      const PairColumns& c = analyses[a];
      c.TM1[p] = unit_slope(c.segments[segment_of[p]], c.M1 + moment_of[p]);
    }
  }
  for (int column = 0; column < columns; ++column) {
    const int i = segment_of[column_start[column]];
    std::array<Extended, N> EJX;
    for (int a = 0; a < N; ++a) EJX[a] = stiffness(analyses[a].segments[i]);
    const int end = column_start[column + 1];
    const int with_slopes = end < count - kSlopesAhead ? end : count - kSlopesAhead;
    int p = column_start[column];
    for (; p < with_slopes; ++p) {
      const int q = p + kSlopesAhead;
      for (int a = 0; a < N; ++a) {
        const PairColumns& c = analyses[a];
        c.TM1[q] = unit_slope(c.segments[segment_of[q]], c.M1 + moment_of[q]);
        c.IT1[p] = integral(c.segments[i], c.TM1[p], c.M1[moment_of[p]], EJX[a]);
      }
    }
    for (; p < end; ++p) {
      for (int a = 0; a < N; ++a) {
        const PairColumns& c = analyses[a];
        c.IT1[p] = integral(c.segments[i], c.TM1[p], c.M1[moment_of[p]], EJX[a]);
      }
    }
  }
}

template <int N>
void slopes_and_integrals(const PairColumns* analyses, const int* segment_of, const int* moment_of,
                          const int* column_start, int columns, bool halves_exact) {
  if (halves_exact) {
    slopes_and_integrals<N>(analyses, segment_of, moment_of, column_start, columns,
                            segment_integral_by_halves);
  } else {
    slopes_and_integrals<N>(analyses, segment_of, moment_of, column_start, columns,
                            integral_as_written);
  }
}

}  // namespace

double segment_integral(const SegmentTerms& segment, Extended TM1, Extended M1) {
  return integral_as_written(segment, TM1, M1, stiffness(segment));
}

void set_slopes_and_integrals(const PairColumns* analyses, int analysis_count,
                              const int* segment_of, const int* moment_of, const int* column_start,
                              int columns, bool halves_exact) {
  if (analysis_count == 2) {
    slopes_and_integrals<2>(analyses, segment_of, moment_of, column_start, columns, halves_exact);
  } else {
    slopes_and_integrals<1>(analyses, segment_of, moment_of, column_start, columns, halves_exact);
  }
}

}  // namespace vimtak
