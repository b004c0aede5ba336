/*
 * Fills the calculation record with the nine design answers and the values derived from them.
 * READDATA asks for the answers one by one on the console, while apply_answers takes them ready
 * made; both call the same two set-up functions at the same points. Those functions read fields
 * stored earlier in the record, so the order of the steps matters.
 */
#include "input/readdata.h"

#include <cmath>

#include "core/landing_case.h"
#include "core/leg_points.h"
#include "core/run_error.h"
#include "core/texts.h"
#include "input/materials.h"

namespace vimtak {
namespace {

// The reader reports a bad answer only as a code; the stop happens here, before the next question
// is asked.
std::int16_t integer_answer(AnswerReader& answers) {
  const IntegerAnswer answer = answers.read_integer();
  if (answer.code != 0) stop_with_runtime_error(answer.code);
  return answer.value;
}

Extended real_answer(AnswerReader& answers) {
  const RealAnswer answer = answers.read_real();
  if (answer.code != 0) stop_with_runtime_error(answer.code);
  return answer.value;
}

// A spring dimension is entered in mm: the answer is stored, then divided by 10.0.
void store_in_cm(Real& dimension, Extended millimetres) {
  dimension = millimetres;
  dimension = dimension / 10.0L;
}

void set_material(CALCSTATE& s) {
  const Material* m = material_of(s.PARMAT);
  if (m == nullptr) return;  // no such material: E, GAM, SB stay 0
  s.E = m->E;
  s.GAM = m->GAM;
  s.SB = m->SB;
}

// Vertical landing speed of the operational case: 0.51 times the fourth root of the
// wing loading in N/m2, with the constants at extended precision.
void set_landing_speed(CALCSTATE& s) {
  // The fourth root is taken as exp(log(x) / 4), so GS / SKR must be above 0. If GS * 9.81 / SKR
  // is 625, the root is 5 and VYE is 2.55.
  s.VYE = std::exp(std::log(s.GS * 9.81L / s.SKR) * 0.25L) * 0.51L;
  settle_floating_point();
}

}  // namespace

void set_landing_case(CALCSTATE& s) {
  // VYE must be set already, as both branches derive VY from it.
  if (is_operational_landing(s.PRPOS)) {
    s.L = 2.0 / 3.0;
    s.VY = s.VYE;
  } else {
    s.L = 1;
        s.VY = s.VYE * kReserveVelocityFactor;
  }
}

void set_up_trial_load_and_tyre(CALCSTATE& s) {
  // Needs GS in the record: a GS of 500 gives a trial load of 2000.
  s.PYMAX = 4.0L * s.GS;
  s.KP = 100;
  s.AMD = 303.0;
  s.PMDZ = 842.0;
  s.DMD = 0.072;
  s.POZ = 2.0;
  settle_floating_point();
}

void set_up_material_landing_and_axle(CALCSTATE& s) {
  // PRPOS, GS, SKR and PARMAT must be stored by now, and the landing speed must precede the
  // landing case.
  set_material(s);
  set_landing_speed(s);
  s.KX = 0.25;
  s.KZ = 0;
  s.F = kSafetyFactor;
  set_landing_case(s);
  s.KT = 12;
  s.XKOL = kProgramLeg.xkol;
  s.XKOL = s.XKOL / 10.0L;
  s.YKOL = kProgramLeg.ykol;
}

void apply_answers(CALCSTATE& s, const DesignAnswers& answers) {
  s.PRPOS = answers.prpos;
  s.GS = answers.gs;
  s.SKR = answers.skr;
  set_up_trial_load_and_tyre(s);
  s.PO = answers.po;
  s.PARMAT = answers.parmat;
  set_up_material_landing_and_axle(s);
  store_in_cm(s.DELN, answers.deln);
  store_in_cm(s.DELK, answers.delk);
  store_in_cm(s.BN, answers.bn);
  store_in_cm(s.BK, answers.bk);
  settle_floating_point();
}

void READDATA(CALCSTATE& s, AnswerReader& answers, Console& console) {
  console.line(text::kLandingCaseLine.view());
  console.write(text::kLandingCasePrompt.view());
  // Only stored at this point; it takes effect in set_landing_case, after the material answer.
  s.PRPOS = integer_answer(answers);
  console.write(text::kWeightPrompt.view());
  s.GS = real_answer(answers);
  console.write(text::kWingAreaPrompt.view());
  s.SKR = real_answer(answers);
  set_up_trial_load_and_tyre(s);
  console.write(text::kTyrePressurePrompt.view());
  s.PO = real_answer(answers);
  console.line(text::kMaterialLine.view());
  console.write(text::kMaterialPrompt.view());
  s.PARMAT = integer_answer(answers);
  console.line(text::kAfterMaterialLine.view());
  // Comes before the dimension questions, so a failing landing speed ends the dialog here.
  set_up_material_landing_and_axle(s);
  console.write(text::kRootThicknessPrompt.view());
  store_in_cm(s.DELN, real_answer(answers));
  console.write(text::kEndThicknessPrompt.view());
  store_in_cm(s.DELK, real_answer(answers));
  console.write(text::kRootWidthPrompt.view());
  store_in_cm(s.BN, real_answer(answers));
  console.write(text::kEndWidthPrompt.view());
  store_in_cm(s.BK, real_answer(answers));
  settle_floating_point();
}

}  // namespace vimtak
