/*
 * Draws the method's deflected leg with the exact elastic line over it as one SVG text. The
 * method's record is not drawn directly: it is written as a report in memory and read back by the
 * plot's report reader, and the picture is made from that reading. check_svg then adds the exact
 * line, a close-up of the two axles and the tables of numbers and verdicts. No picture results if
 * the method folds over, the exact solution is missing or the reader gives no leg.
 */
#include "check/check_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>

#include "check/landing_rules.h"
#include "check/screen.h"
#include "core/landing_case.h"
#include "core/report_sink.h"
#include "core/shortest_text.h"
#include "input/materials.h"
#include "output/report.h"
#include "plot/leg_drawing.h"
#include "plot/leg_picture.h"
#include "plot/report_reader.h"

namespace vimtak::check {
namespace {

// More samples make the exact line smoother where it bends and the SVG longer.
constexpr int kSamplesPerSegment = 16;
constexpr double kCloseUpShare = 1.25;    // of the axles' distance, each side of their middle
constexpr double kCloseUpLeastHalf = 15;  // mm

// The bytes of vimtak.out for the method's record, written by the program's own
// report writer into memory.
std::string report_bytes(const CALCSTATE& method) {
  // OUT1 receives a copy, so nothing it may change in the record reaches the caller. The credit
  // lines must follow it, because both append to the same text.
  CALCSTATE s = method;
  ReportText out;
  OUT1(s, out);
  write_credit_lines(out);
  return out.bytes();
}

std::string verdict(bool met) {
  return met ? "выполнено" : "не выполнено";
}

// Leaves the words empty, while words_entry leaves the number and its suffix empty, so an entry
// shows one or the other. The suffix brings its own leading space or comma.
plot::DesignEntry number_entry(std::string name, std::string label, double value, int decimals,
                               std::string after) {
  return {std::move(name), std::move(label), "", fixed_text(value, decimals), std::move(after)};
}

plot::DesignEntry words_entry(std::string name, std::string label, std::string words) {
  return {std::move(name), std::move(label), std::move(words), "", ""};
}

// The exact beam's numbers beside the method's: the load the exact shape is drawn at,
// the axle's rise by both and their difference, the load of the exact balance.
plot::TableBlock exact_block(const CheckReport& report) {
  // Needs an exact state, which is dereferenced on the next line without a test. The method's
  // record is already in report units and only the exact one is converted; without that the two
  // rises could not be compared.
  const double method_dely = report.run.method.DELY.value();
  const double exact_dely = in_report_units(*report.exact).DELY.value();
  // The difference only where both displacements lie above the exact beam's accuracy.
  const std::optional<double> percent =
      difference_percent(method_dely, exact_dely, displacement_accuracy(report.run.model));
  // Stays empty when no difference may be shown, so the suffix of the exact rise is then just its
  // unit. A rise of 200 mm by the method and 204 mm by the exact beam gives +2.00 %.
  char difference[64] = "";
  if (percent) std::snprintf(difference, sizeof difference, " (%+.2f %% к методу)", *percent);
  plot::TableBlock block{"Точный расчет балки", {}};
  block.entries.push_back(
      number_entry("exact_load", "Нагрузка точной упругой линии", report.method_load, 1,
                   report.run.ending == Ending::NotConverged ? " кг (150-е приближение метода)"
                                                             : " кг (нагрузка метода)"));
  block.entries.push_back(
      number_entry("method_dely", "Перемещение оси колеса dy, метод", method_dely, 2, " мм"));
  block.entries.push_back(number_entry("exact_dely", "Перемещение оси колеса dy, точно", exact_dely,
                                       2, " мм" + std::string(difference)));
  if (report.exact_balanced.end == BalanceEnd::Solved)
    block.entries.push_back(number_entry("exact_pymax", "Нагрузка по точному балансу энергии",
                                         report.exact_balanced.load, 1, " кг"));
  else
    block.entries.push_back(
        words_entry("exact_pymax", "Нагрузка по точному балансу энергии", "не найдена"));
  return block;
}

// The screen's verdicts on the exact curve.
plot::TableBlock screen_block(const Screen& sc) {
  // Gives the same verdicts as the table's screen text, but an unsolved balance is only said to be
  // not found, without its cause. The entries keep their names in both cases, so the block has the
  // same entries whatever was solved.
  plot::TableBlock block{"Проверка по нормам на точной кривой (не заключение о соответствии)", {}};
  block.entries.push_back(number_entry("velocity", "Скорость снижения 0.51 (Mg/S)^¼",
                                       sc.descent_velocity, 3,
                                       " м/с, не менее " + fixed_text(sc.clamped_velocity, 3) +
                                           " м/с: " + verdict(sc.velocity_met())));
  const std::string reaction = "Реакция земли 2 × нагрузка / вес";
  const std::string inertia = "Перегрузка инерции";
  if (sc.design.end == BalanceEnd::Solved) {
    block.entries.push_back(number_entry("ground_reaction", reaction, sc.ground_reaction, 3,
                                         ", не менее " + fixed_text(kLeastGroundReaction, 1) +
                                             ": " + verdict(sc.ground_reaction_met())));
    block.entries.push_back(number_entry(
        "inertia", inertia, sc.inertia_factor, 3,
        ", не менее " + fixed_text(kLeastInertiaFactor, 2) + ": " + verdict(sc.inertia_met())));
  } else {
    block.entries.push_back(
        words_entry("ground_reaction", reaction, "нагрузка не найдена: " + verdict(false)));
    block.entries.push_back(
        words_entry("inertia", inertia, "нагрузка не найдена: " + verdict(false)));
  }
  const double reserve_velocity = sc.clamped_velocity * static_cast<double>(kReserveVelocityFactor);
  const std::string reserve = "Запас энергии при " + fixed_text(reserve_velocity, 3) + " м/с, Smax";
  if (sc.reserve.end == BalanceEnd::Solved)
    block.entries.push_back(number_entry(
        "reserve", reserve, sc.reserve_stress, 2,
        " кг/мм², не более σв = " + fixed_text(sc.strength, 1) + ": " + verdict(sc.reserve_met())));
  else
    block.entries.push_back(
        words_entry("reserve", reserve, "нагрузка не найдена: " + verdict(false)));
  return block;
}

// The record's material when it is not the one its material code names (or the code
// names none): the designer's own, drawn with its own strength.
std::optional<plot::PictureMaterial> own_material(const CALCSTATE& s) {
  // The null test comes first, for a code without a listed material. The values are compared
  // exactly: a difference in the last digit of one of the three already makes the material the
  // designer's own.
  const Material* listed = material_of(s.PARMAT);
  if (listed != nullptr && listed->E == s.E && listed->GAM == s.GAM && listed->SB == s.SB)
    return std::nullopt;
  return plot::PictureMaterial{"собственный материал конструктора", s.SB.value()};
}

// The axle where the method's shape and the exact one part: a square around both
// axles, two and a half times as wide as they lie apart and at least 30 mm.
plot::CloseUp axle_close_up(plot::MmPoint method, plot::MmPoint exact) {
  // Axles 40 mm apart give a half width of 50 and a square of 100 mm. At 4 mm apart the share
  // would be only 5, so the least half of 15 applies and the square is 30 mm wide, which also
  // covers axles that coincide.
  const double apart = std::hypot(exact.x - method.x, exact.y - method.y);
  const double half = std::max(kCloseUpShare * apart, kCloseUpLeastHalf);
  const plot::MmPoint centre{(method.x + exact.x) / 2, (method.y + exact.y) / 2};
  return {"Ось колеса: метод и точная линия",
          {{centre.x - half, centre.y - half}, {centre.x + half, centre.y + half}}};
}

}  // namespace

std::optional<plot::LegPicture> method_picture(const CALCSTATE& method, Ending ending) {
  const std::optional<plot::PictureMaterial> own = own_material(method);
  // A material of the designer's own may come with a code that the list does not hold, so the
  // reader is then told to accept any code; otherwise it accepts listed ones only.
  const plot::ReportReading reading = plot::read_report(
      report_bytes(method), own ? plot::MaterialCodes::Any : plot::MaterialCodes::Listed);
  const auto* leg = std::get_if<plot::LegReport>(&reading);
  if (leg == nullptr) return std::nullopt;
  // Any ending other than NotConverged is drawn as accepted, so a fold-over has to be kept out
  // before the call, as check_svg does.
  const plot::SearchEnd end =
      ending == Ending::NotConverged ? plot::SearchEnd::GaveUp : plot::SearchEnd::Accepted;
  return own ? plot::picture_of(*leg, end, *own) : plot::picture_of(*leg, end);
}

std::optional<std::string> check_svg(const CheckReport& report) {
  if (report.run.ending == Ending::FoldOver || !report.exact_solution) return std::nullopt;
  std::optional<plot::LegPicture> drawn = method_picture(report.run.method, report.run.ending);
  if (!drawn) return std::nullopt;
  plot::LegPicture picture = std::move(*drawn);

  // The beam is built again from the run's model, since the solution alone does not hold the
  // shape; sampling needs the same beam that the solution belongs to.
  const ExactBeam beam(beam_of(report.run.model));
  plot::Overlay exact;
  exact.name = "точная упругая линия";
  exact.style = {"#0b4fd6", 2.5, "4 3"};
  for (const auto& point : beam.sample(*report.exact_solution, kSamplesPerSegment))
    exact.points.push_back({point[0] * 10, point[1] * 10});  // cm -> mm
  // Must stand before the move below, which empties the exact line. The axle is the first point of
  // the method's line but the last sample of the exact one, as the two run in opposite directions.
  picture.close_up = axle_close_up(picture.deflected[0], exact.points.back());
  picture.overlays.push_back(std::move(exact));
  picture.more_tables.push_back(exact_block(report));
  // When the exact part was not computed the table of verdicts is left out altogether.
  if (report.not_computed.empty()) picture.more_tables.push_back(screen_block(report.screen));
  return plot::leg_svg(picture);
}

}  // namespace vimtak::check
