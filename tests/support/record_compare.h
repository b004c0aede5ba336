// Comparing two calculation records byte for byte, as the bit-for-bit tests do.
#pragma once

#include <string>

#include "core/calcstate.h"

namespace vimtak::testing {

// Whether `a` and `b` hold the same bytes; when not, `where` names the first quantity
// that differs (with the point or row for an array) and its two values.
bool same_record_bytes(const CALCSTATE& a, const CALCSTATE& b, std::string& where);

// The same with the loop counters I, J and JP, which nothing reads after the loops,
// aligned first.
bool same_record(CALCSTATE a, const CALCSTATE& b, std::string& where);

}  // namespace vimtak::testing
