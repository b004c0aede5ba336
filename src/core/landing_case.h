// The landing case PRPOS: the one value that means the operational landing. Any other
// value is the landing of maximum work.
#pragma once

#include <cstdint>

namespace vimtak {

inline constexpr std::int16_t kOperationalLanding = 1;

// The landing of maximum work (the rules' reserve energy) is made at this factor
// times the operational landing's vertical velocity, with lift equal to the weight.
inline constexpr long double kReserveVelocityFactor = 1.2L;

inline bool is_operational_landing(std::int16_t prpos) {
  return prpos == kOperationalLanding;
}

}  // namespace vimtak
