/*
 * Joins what failed to strerror's text for the error number given.
 */
#include "tool/outcome.h"

#include <cstring>

namespace vimtak::tool {

Outcome Outcome::system_error(const std::string& what, int error) {
  return Outcome(Failure::Failed, what + ": " + std::strerror(error));
}

}  // namespace vimtak::tool
