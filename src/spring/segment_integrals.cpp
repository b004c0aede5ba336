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

}  // namespace

void set_segment_integrals(const SegmentTerms* segments, const int* segment_of, const double* TM1,
                           const double* M1, int count, bool halves_exact, double* IT1) {
  if (halves_exact) {
    for (int p = 0; p < count; ++p) {
      IT1[p] = segment_integral_by_halves(segments[segment_of[p]], TM1[p], M1[p]);
    }
  } else {
    for (int p = 0; p < count; ++p)
      IT1[p] = segment_integral(segments[segment_of[p]], TM1[p], M1[p]);
  }
}

}  // namespace vimtak
