// The reference cases of tests/golden as inputs to single stages: the nine answers of
// a case as the dialog reads them, and the report that the final section writes from
// a record.
#pragma once

#include <string>

#include "core/calcstate.h"
#include "input/readdata.h"

namespace vimtak::testing {

// The directory of the reference cases.
inline const std::string kGoldenDir = VIMTAK_GOLDEN_DIR;

// The nine answers of a reference case, read from its input with the dialog's reader.
DesignAnswers answers_of_case(const std::string& name);

// The bytes of vimtak.out after the program's final section on `s` (a record after
// the search and its ending), written in a fresh temporary directory.
std::string final_report(CALCSTATE& s);

}  // namespace vimtak::testing
