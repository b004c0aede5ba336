#include "support/record_compare.h"

#include <cstddef>

namespace vimtak::testing {

bool same_record_bytes(const CALCSTATE& a, const CALCSTATE& b, std::string& where) {
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t at = 0; at < sizeof(CALCSTATE); ++at) {
    if (pa[at] != pb[at]) {
      where = "byte offset " + std::to_string(at);
      return false;
    }
  }
  return true;
}

bool same_record(CALCSTATE a, const CALCSTATE& b, std::string& where) {
  a.I = b.I;
  a.J = b.J;
  a.JP = b.JP;
  return same_record_bytes(a, b, where);
}

}  // namespace vimtak::testing
