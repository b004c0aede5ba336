/*
 * Turns a parsed report into the plain data the drawing code takes. The three `picture_of`
 * overloads feed one another: the first works out how the search ended, the second looks up the
 * material by its code, and the third fills the picture. There the points and the reference stress
 * come first, since the table rows need the reference; then one of two branches, `given_up` or the
 * accepted one, writes the title, the load label, the summary and the results. Notes are appended
 * as the steps run, so the order of the steps is the order of the lines.
 */
#include "plot/leg_picture.h"

#include <string_view>

#include "core/calcstate.h"
#include "core/landing_case.h"
#include "input/answer_names.h"
#include "input/materials.h"
#include "plot/svg_document.h"

namespace vimtak::plot {
namespace {

// The materials of the material question, codes 1 to 6.
constexpr std::string_view kMaterialNames[] = {"титановый сплав", "алюминиевый сплав",
                                               "сталь",           "углепластик",
                                               "стеклопластик",   "базальтопластик"};
// The names are indexed by code - 1, so a material added to `kMaterials` without a name here stops
// the build instead of reading past the array.
static_assert(std::size(kMaterialNames) == kMaterials.size());

constexpr std::string_view kWarningNote =
    "Отчет предупреждает: увеличить площади поперечных сечений рессоры.";

// Any other value of PRPOS counts as the maximum-work case, here and in the choice of the
// reference stress.
bool operational(const DesignInputs& inputs) {
  return inputs.PRPOS.value == kOperationalLanding;
}

std::string material_name(const DesignInputs& inputs) {
  const auto code = static_cast<std::int16_t>(inputs.PARMAT.value);
  // The lookup guards the index: a code that names no material gets the general word, while code 3
  // reads element 2.
  return material_of(code) != nullptr ? std::string(kMaterialNames[code - 1])
                                      : std::string("материал");
}

DesignEntry entry(std::string name, std::string label, const PrintedNumber& value,
                  std::string after = "", std::string before = "") {
  // `after` comes before `before` among the parameters because most rows have only a unit; the
  // braces put them back in the order of the struct. The number is taken as text, so it keeps the
  // digits of the report.
  return {std::move(name), std::move(label), std::move(before), value.text, std::move(after)};
}

// The answer's name as every tool gives it (input/answer_names.h), by its place in the
// dialog's order.
std::string answer_name(std::size_t place) {
  return std::string(kAnswerNames[place].name);
}

// The rows of the nine answers, in the dialog's order.
std::vector<DesignEntry> input_entries(const DesignInputs& in, const std::string& material) {
  const std::string landing = operational(in) ? "эксплуатационная работа" : "максимальная работа";
  // A row is read as `before`, `printed`, `after`. For material code 3 the words are "сталь (",
  // the answer's name and " = ", then the printed code, then the closing bracket.
  return {
      entry(answer_name(0), "Случай посадки", in.PRPOS, ")",
            landing + " (" + answer_name(0) + " = "),
      entry(answer_name(1), "Вес самолета Gs", in.GS, " кг"),
      entry(answer_name(2), "Площадь крыла Skr", in.SKR, " м²"),
      entry(answer_name(3), "Давление в пневматике", in.PO, " кг/см²"),
      entry(answer_name(4), "Материал рессоры", in.PARMAT, ")",
            material + " (" + answer_name(4) + " = "),
      entry(answer_name(5), "Толщина у заделки deln", in.DELN, " мм"),
      entry(answer_name(6), "Толщина у колеса delk", in.DELK, " мм"),
      entry(answer_name(7), "Ширина у заделки bn", in.BN, " мм"),
      entry(answer_name(8), "Ширина у колеса bk", in.BK, " мм"),
  };
}

// A search that gave up found no design load: the report's load is one lowering
// below the last trial's, and the mass and the margin were never computed (the
// report prints 0 for them). The leg is drawn as the last trial deflected it, with
// that trial's stresses; the picture says so and shows no result as a result.
void given_up(LegPicture& picture, const DesignValues& d, DesignEntry reference) {
  const std::string trials = std::to_string(kTrialLimit);
  const std::string last = " в " + trials + "-м приближении";
  picture.title =
      "Рессорная стойка шасси: поиск расчетной нагрузки не сошелся за " + trials + " приближений";
  picture.load_label = "нагрузка " + trials + "-го приближения";
  picture.summary = "поиск нагрузки не сошелся";
  picture.results_heading = "Результаты расчета: не получены";
  // The load, η and the mass leave `printed` empty, so the zeros of the report never appear as
  // results. The load factor and the stress keep their numbers, each marked with the trial it
  // belongs to.
  picture.results = {
      {"pymax", "Нагрузка на колесо Pymax", "не найдена", "", ""},
      entry("ny", "Перегрузка ny", d.NY, last),
      entry("smaxmax", "Наибольшее напряжение Smax", d.SMAXMAX, " кг/мм²" + last),
      std::move(reference),
      {"eta", "Коэфф. избытка прочности η", "не вычислялся", "", ""},
      {"gres", "Масса рессоры Gст", "не вычислялась", "", ""},
  };
  picture.notes.push_back(
      {"Поиск расчетной нагрузки не сошелся: все " + trials + " приближений отвергнуты.", true});
  picture.notes.push_back({"Рессора показана под нагрузкой " + trials +
                               "-го приближения; масса и запас прочности не вычислялись.",
                           false});
}

}  // namespace

SearchEnd search_end_of(const LegReport& report) {
  return report.warning && report.design.GRES.value == 0 ? SearchEnd::GaveUp : SearchEnd::Accepted;
}

LegPicture picture_of(const LegReport& report) {
  return picture_of(report, search_end_of(report));
}

LegPicture picture_of(const LegReport& report, SearchEnd end) {
  // An unknown code gives a strength of 0, which the next overload replaces by a reference stress
  // of 1.
  const Material* material = material_of(static_cast<std::int16_t>(report.inputs.PARMAT.value));
  return picture_of(report, end,
                    {material_name(report.inputs),
                     material != nullptr ? static_cast<double>(material->SB.value()) : 0});
}

LegPicture picture_of(const LegReport& report, SearchEnd end, const PictureMaterial& own) {
  LegPicture picture;
  // Index i holds point i + 1, so the axle is element 0 and the root element KT - 1.
  for (int i = 0; i < KT; ++i) {
    const PointRow& row = report.points[i];
    picture.undeformed[i] = {row.X0, row.Y0};
    picture.deflected[i] = {row.X, row.Y};
    picture.stress[i] = row.MSMAX;
  }
  const DesignInputs& in = report.inputs;
  const DesignValues& d = report.design;
  const double SB = own.SB;
  picture.reference_is_ultimate = !operational(in);
  // The operational case is measured against the strength divided by the safety factor, the other
  // against the full strength. With a strength of 120 and a factor of 1.5, say, the references
  // would be 80 and 120.
  picture.reference_stress = picture.reference_is_ultimate ? SB : SB / kSafetyFactor;
  // Stresses are divided by the reference for colouring, so it must be positive. The negated test
  // also catches NaN, which `<= 0` would let through.
  if (!(picture.reference_stress > 0)) picture.reference_stress = 1;
  picture.reference_printed = fixed_text(picture.reference_stress, 1);
  picture.inputs = input_entries(in, own.name);

  const std::string SB_text = decimal_text(SB, 1);
  // Built ahead of the branches because both result tables hold this row; whichever branch runs
  // moves it away, so it can't be used afterwards.
  DesignEntry reference =
      picture.reference_is_ultimate
          ? DesignEntry{"ultimate", "Предел прочности σв", "", picture.reference_printed, " кг/мм²"}
          : DesignEntry{"allowable", "Допускаемое [σ] = σв/f",
                        SB_text + "/" + decimal_text(kSafetyFactor) + " = ",
                        picture.reference_printed, " кг/мм²"};
  if (end == SearchEnd::GaveUp) {
    given_up(picture, d, std::move(reference));
  } else {
    picture.load_label = "Pymax = " + d.PYMAX.text + " кг";
    picture.summary = picture.load_label;
    picture.title = "Рессорная стойка шасси под нагрузкой Pymax = " + d.PYMAX.text +
                    " кг, перегрузка ny = " + d.NY.text;
    picture.results = {
        entry("pymax", "Нагрузка на колесо Pymax", d.PYMAX, " кг"),
        entry("ny", "Перегрузка ny", d.NY),
        entry("smaxmax", "Наибольшее напряжение Smax", d.SMAXMAX, " кг/мм²"),
        std::move(reference),
        entry("eta", "Коэфф. избытка прочности η", d.ETA,
              picture.reference_is_ultimate ? " (не вычисляется)" : ""),
        entry("gres", "Масса рессоры Gст", d.GRES, " кг"),
    };
  }
  if (picture.reference_is_ultimate)
    picture.notes.push_back(
        {"Случай максимальной работы: коэффициент η не вычисляется, цвета "
         "отнесены к пределу прочности σв = " +
             SB_text + " кг/мм².",
         false});
  // Independent of how the search ended: after a search that gave up, this line follows the two
  // notes of `given_up`, and the maximum-work note if there is one.
  if (report.warning) picture.notes.push_back({std::string(kWarningNote), true});
  return picture;
}

}  // namespace vimtak::plot
