/*
 * Two calculation records are compared as raw bytes, and the first byte that differs is turned
 * into the name, index and two values of the quantity holding it. A compile-time table, built from
 * the offsets and sizes of CALCSTATE's members, drives that translation, and a static assertion
 * ties the table to the record's layout. The variant that ignores the loop counters copies them
 * across first and then goes the same way as the strict one.
 */
#include "support/record_compare.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vimtak::testing {
namespace {

// Where each quantity of the record lies, to name the one that differs.
struct Quantity {
  std::string_view name;
  std::size_t offset;
  std::size_t size;  // of the whole array, for an array
  // Equal to `size` for a scalar, which is how named_difference knows to leave out the index.
  std::size_t element;
};

#define VIMTAK_QUANTITY(name)                                                          \
  Quantity {                                                                           \
#name, offsetof(CALCSTATE, name), sizeof(CALCSTATE::name), sizeof(CALCSTATE::name) \
  }
// The elements are taken to be Real, so an index steps by sizeof(Real).
#define VIMTAK_ARRAY(name)                                                  \
  Quantity {                                                                \
#name, offsetof(CALCSTATE, name), sizeof(CALCSTATE::name), sizeof(Real) \
  }

constexpr Quantity kQuantities[] = {
    VIMTAK_QUANTITY(KS),    VIMTAK_QUANTITY(PARMAT),  VIMTAK_QUANTITY(PRPOS),
    VIMTAK_QUANTITY(KP),    VIMTAK_QUANTITY(KT),      VIMTAK_QUANTITY(JP),
    VIMTAK_QUANTITY(J),     VIMTAK_QUANTITY(I),       VIMTAK_QUANTITY(GS),
    VIMTAK_QUANTITY(SKR),   VIMTAK_QUANTITY(PO),      VIMTAK_QUANTITY(DELN),
    VIMTAK_QUANTITY(DELK),  VIMTAK_QUANTITY(BN),      VIMTAK_QUANTITY(BK),
    VIMTAK_QUANTITY(PYMAX), VIMTAK_QUANTITY(AMD),     VIMTAK_QUANTITY(PMDZ),
    VIMTAK_QUANTITY(DMD),   VIMTAK_QUANTITY(POZ),     VIMTAK_QUANTITY(E),
    VIMTAK_QUANTITY(GAM),   VIMTAK_QUANTITY(SB),      VIMTAK_QUANTITY(VYE),
    VIMTAK_QUANTITY(VY),    VIMTAK_QUANTITY(L),       VIMTAK_QUANTITY(KX),
    VIMTAK_QUANTITY(KZ),    VIMTAK_QUANTITY(F),       VIMTAK_QUANTITY(XKOL),
    VIMTAK_QUANTITY(YKOL),  VIMTAK_QUANTITY(XN),      VIMTAK_QUANTITY(YN),
    VIMTAK_QUANTITY(XK),    VIMTAK_QUANTITY(YK),      VIMTAK_QUANTITY(LRES),
    VIMTAK_QUANTITY(DL),    VIMTAK_QUANTITY(A),       VIMTAK_QUANTITY(V),
    VIMTAK_ARRAY(X0),       VIMTAK_ARRAY(Y0),         VIMTAK_ARRAY(DEL),
    VIMTAK_ARRAY(B),        VIMTAK_ARRAY(D),          VIMTAK_ARRAY(DZ),
    VIMTAK_ARRAY(JX),       VIMTAK_ARRAY(JY),         VIMTAK_QUANTITY(DPY),
    VIMTAK_QUANTITY(DPZ),   VIMTAK_QUANTITY(PY),      VIMTAK_QUANTITY(TMP),
    VIMTAK_QUANTITY(TM1),   VIMTAK_QUANTITY(IT1),     VIMTAK_QUANTITY(DAP),
    VIMTAK_QUANTITY(APMAX), VIMTAK_QUANTITY(RZY),     VIMTAK_ARRAY(X),
    VIMTAK_ARRAY(Y),        VIMTAK_ARRAY(DY),         VIMTAK_ARRAY(DXM),
    VIMTAK_ARRAY(DYM),      VIMTAK_ARRAY(MP),         VIMTAK_ARRAY(M1),
    VIMTAK_QUANTITY(PZMAX), VIMTAK_QUANTITY(SMAXMAX), VIMTAK_ARRAY(MPMAX),
    VIMTAK_ARRAY(MPMAXY),   VIMTAK_ARRAY(S),          VIMTAK_ARRAY(MSMAX),
    VIMTAK_ARRAY(SY),       VIMTAK_QUANTITY(DELY),    VIMTAK_QUANTITY(DELX),
    VIMTAK_QUANTITY(DELYR), VIMTAK_QUANTITY(DELXR),   VIMTAK_QUANTITY(ARESS),
    VIMTAK_QUANTITY(PMD),   VIMTAK_QUANTITY(DPN),     VIMTAK_QUANTITY(DPP),
    VIMTAK_QUANTITY(DCT),   VIMTAK_QUANTITY(WPOS),    VIMTAK_QUANTITY(APNEV),
    VIMTAK_QUANTITY(WST),   VIMTAK_QUANTITY(NY),      VIMTAK_QUANTITY(GRES),
    VIMTAK_QUANTITY(ETA),
};

#undef VIMTAK_QUANTITY
#undef VIMTAK_ARRAY

// The table names the record whole, in the order of its members: each quantity starts
// where the one before it ends (or at the next place its alignment allows), and the
// last ends with the record.
constexpr bool names_every_quantity() {
  std::size_t end = 0;
  for (const Quantity& q : kQuantities) {
    // A gap must be smaller than one element: after a 2-byte integer ending at byte 6, an 8-byte
    // Real may start at bytes 6 to 13 but not at 14. An offset below `end` means that entries
    // overlap or stand out of order.
    if (q.offset < end || q.offset >= end + q.element) return false;
    end = q.offset + q.size;
  }
  return end == sizeof(CALCSTATE);
}
static_assert(names_every_quantity(), "a quantity of CALCSTATE is missing from the table");

std::string value_text(const unsigned char* at, std::size_t size) {
  char text[64];
  // The size alone picks the type: eight bytes are read as a double, and the rest as a 16-bit
  // integer.
  if (size == sizeof(double)) {
    double value = 0;
    std::memcpy(&value, at, sizeof value);
    // Seventeen significant digits tell any two different finite doubles apart, and the
    // hexadecimal form shows the value exactly.
    std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
  } else {
    std::int16_t value = 0;
    std::memcpy(&value, at, sizeof value);
    std::snprintf(text, sizeof text, "%d", value);
  }
  return text;
}

// The quantity at byte `at` of the record, with both values; the offset alone where
// no quantity lies there (padding).
std::string named_difference(const unsigned char* a, const unsigned char* b, std::size_t at) {
  for (const Quantity& q : kQuantities) {
    if (at < q.offset || at >= q.offset + q.size) continue;
    // Byte 19 of an array of 8-byte elements gives index 2, whose bytes start at 16; it is
    // reported as [3], since the printed index counts from 1.
    const std::size_t index = (at - q.offset) / q.element;
    const std::size_t start = q.offset + index * q.element;
    std::string name(q.name);
    if (q.element != q.size) name += "[" + std::to_string(index + 1) + "]";
    return name + ": " + value_text(a + start, q.element) + " against " +
           value_text(b + start, q.element);
  }
  return "byte offset " + std::to_string(at);
}

}  // namespace

bool same_record_bytes(const CALCSTATE& a, const CALCSTATE& b, std::string& where) {
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t at = 0; at < sizeof(CALCSTATE); ++at) {
    // Bytes and not values are compared, so 0 and -0 differ while two NaNs with the same bits
    // agree; padding takes part as well.
    if (pa[at] != pb[at]) {
      where = named_difference(pa, pb, at);
      return false;
    }
  }
  return true;
}

// `a` comes by value, so the counters are changed in this copy and not in the caller's record.
bool same_record(CALCSTATE a, const CALCSTATE& b, std::string& where) {
  a.I = b.I;
  a.J = b.J;
  a.JP = b.JP;
  return same_record_bytes(a, b, where);
}

}  // namespace vimtak::testing
