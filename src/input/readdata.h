// READDATA: the dialog of nine questions and the design set-up.
//
// Asks the questions on `console`, reads the answers from `answers`, and sets in the
// record: the answers (spring dimensions converted from mm to cm), the tyre data and
// the first trial load (after the wing area), the material properties, the landing
// speed, the load shares, the landing case, the number of points and the wheel axle
// (after the material answer). An unreadable answer, or a failing
// landing-speed formula, stops the run with its run-time error code.
#pragma once

#include <cstdint>

#include "core/calcstate.h"
#include "core/console.h"
#include "input/answer_reader.h"

namespace vimtak {

void READDATA(CALCSTATE& s, AnswerReader& answers, Console& console);

// The two set-ups on their own, for a caller that has the answers already. After the
// wing area: the first trial load PYMAX from GS, the load steps KP and the tyre's data.
void set_up_trial_load_and_tyre(CALCSTATE& s);
// After the material answer: the material, the landing speed, the load shares, the
// safety factor, the landing case, the number of points and the wheel axle.
void set_up_material_landing_and_axle(CALCSTATE& s);
// The landing case (a part of the set-up after the material): L and VY from PRPOS and
// VYE.
void set_landing_case(CALCSTATE& s);

// The nine answers as the dialog reads them (dimensions in mm).
struct DesignAnswers {
  std::int16_t prpos = 0;
  double gs = 0, skr = 0, po = 0;
  std::int16_t parmat = 0;
  double deln = 0, delk = 0, bn = 0, bk = 0;
};

// Everything READDATA sets, from answers given without the dialog, in the dialog's
// order (a failing landing speed stops the run before the dimensions are stored).
void apply_answers(CALCSTATE& s, const DesignAnswers& answers);

}  // namespace vimtak
