#include "spring/segment_integrals.h"

#include "core/real.h"

namespace vimtak {

double segment_integral(const SegmentTerms& segment, Extended TM1, Extended M1) {
  const Extended MP = segment.MP;
  const Extended DZ = segment.DZ;
  const Extended TMP = segment.TMP;
  return static_cast<double>((TM1 * MP * DZ * DZ / 2 + MP * M1 * DZ + TMP * M1 * DZ * DZ / 2 +
                              TMP * TM1 * DZ * DZ * DZ / 3) /
                             (segment.E * static_cast<Extended>(segment.JX)));
}

namespace {

// The same with the halves: a product of a few 64-bit numbers lies far inside the
// extended range, where halving is exact, so a x b x c / 2 and a x (b / 2) x c round
// alike at every step, given that b / 2 itself is exact in 64 bits. Two operations
// fewer.
double segment_integral_by_halves(const SegmentTerms& segment, Extended TM1, Extended M1) {
  const Extended MP = segment.MP;
  const Extended DZ = segment.DZ;
  const Extended TMP = segment.TMP;
  return static_cast<double>((TM1 * segment.MP_half * DZ * DZ + MP * M1 * DZ +
                              segment.TMP_half * M1 * DZ * DZ + TMP * TM1 * DZ * DZ * DZ / 3) /
                             (segment.E * static_cast<Extended>(segment.JX)));
}

double unit_slope(const SegmentTerms& segment, double M1, double M1_end) {
  return static_cast<double>((static_cast<Extended>(M1_end) - M1) / segment.DZ);
}

// A pair's slope is divided out this many pairs ahead of its integral: the divider
// then works on later slopes while the multiplications of earlier integrals go on,
// and no integral waits on the division that gives its slope.
constexpr int kSlopesAhead = 3;

template <typename Integral>
void slopes_and_integrals(const SegmentTerms* segments, const int* segment_of, const double* M1,
                          const double* M1_end, int count, double* TM1, double* IT1,
                          Integral integral) {
  const int ahead = count < kSlopesAhead ? count : kSlopesAhead;
  for (int p = 0; p < ahead; ++p) TM1[p] = unit_slope(segments[segment_of[p]], M1[p], M1_end[p]);
  int p = 0;
  for (; p + kSlopesAhead < count; ++p) {
    const int q = p + kSlopesAhead;
    TM1[q] = unit_slope(segments[segment_of[q]], M1[q], M1_end[q]);
    IT1[p] = integral(segments[segment_of[p]], TM1[p], M1[p]);
  }
  for (; p < count; ++p) IT1[p] = integral(segments[segment_of[p]], TM1[p], M1[p]);
}

}  // namespace

void set_slopes_and_integrals(const SegmentTerms* segments, const int* segment_of, const double* M1,
                              const double* M1_end, int count, bool halves_exact, double* TM1,
                              double* IT1) {
  if (halves_exact) {
    slopes_and_integrals(segments, segment_of, M1, M1_end, count, TM1, IT1,
                         segment_integral_by_halves);
  } else {
    slopes_and_integrals(segments, segment_of, M1, M1_end, count, TM1, IT1, segment_integral);
  }
}

}  // namespace vimtak
