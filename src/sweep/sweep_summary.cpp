/*
 * Gathers the finished designs one by one and turns them into the closing text. Each result raises
 * the count of its ending and is filed in an ordered map under the aircraft's numeric values; the
 * entry keeps the texts of its least-index design and the best candidate so far. Both are chosen
 * by comparing indices, so the order in which results arrive does not change the text. Building
 * the text leaves the counts and the map as they were.
 */
#include "sweep/sweep_summary.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/landing_case.h"
#include "sweep/result_table.h"

namespace vimtak::sweep {
namespace {

// Input `i` as "name=text".
std::string named(const InputTexts& texts, std::size_t i) {
  return std::string(input_name(static_cast<int>(i))) + "=" + texts[i];
}

// The inputs that tell an aircraft with its material from another: the answers prpos
// to parmat, then the material's own inputs where the design file gives them.
constexpr std::size_t kAircraftAnswers = 5;
// The overrides follow the answers in InputTexts, so override k stands at kAnswerNames.size() + k.
constexpr std::size_t kOwnMaterial[] = {kAnswerNames.size() + 6, kAnswerNames.size() + 7,
                                        kAnswerNames.size() + 8};
// Reordering kOverrideInputs stops the build here instead of putting other inputs into the
// aircraft's line.
static_assert(kOverrideInputs[6].name == "e" && kOverrideInputs[7].name == "sb" &&
              kOverrideInputs[8].name == "gam");

std::string aircraft_text(const InputTexts& texts) {
  std::string text;
  for (std::size_t i = 0; i < kAircraftAnswers; ++i) text += (i == 0 ? "" : " ") + named(texts, i);
  // An empty text is an input the design file leaves out; skipping it avoids a bare "e=".
  for (const std::size_t i : kOwnMaterial)
    if (!texts[i].empty()) text += " " + named(texts, i);
  return text;
}

std::string answers_text(const InputTexts& texts) {
  std::string text;
  for (std::size_t i = 0; i < kAnswerNames.size(); ++i)
    text += (i == 0 ? "" : " ") + named(texts, i);
  // The leg and the material, where the design file gives them.
  for (std::size_t i = kAnswerNames.size(); i < texts.size(); ++i) {
    if (!texts[i].empty()) text += " " + named(texts, i);
  }
  return text;
}

std::string results_text(const DesignResult& r) {
  char text[160];
  // Rounding is for display only: 12.3451 kg and 12.3454 kg both print as 12.345, yet add() ranks
  // the first as lighter.
  std::snprintf(text, sizeof text, "spring mass %.3f kg, margin %.2f, design load %.0f kg", r.GRES,
                r.ETA, r.PYMAX);
  return text;
}

}  // namespace

// A margin of exactly 1.0 holds; a NaN margin fails the comparison and does not.
bool SweepSummary::holds(const DesignAnswers& answers, const DesignResult& result) {
  return result.ending == DesignEnding::Converged && is_operational_landing(answers.prpos) &&
         result.ETA >= 1.0;
}

void SweepSummary::add(std::uint64_t index, int line, const SweepDesign& design,
                       const InputTexts& texts, const DesignResult& result) {
  // The ending's value is the array index, so a fifth ending needs a larger counts_ and a place in
  // the list in text().
  ++counts_[static_cast<std::size_t>(result.ending)];
  const DesignAnswers& a = design.answers;
  const DesignOverrides& o = design.overrides;
  // An override left out is an empty optional, which differs from every given number, so giving e
  // makes another aircraft than omitting it.
  const AircraftKey key{a.prpos, a.gs, a.skr, a.po, a.parmat, o.e, o.sb, o.gam};
  auto [place, is_new] = aircraft_.try_emplace(key);
  Aircraft& aircraft = place->second;
  // A new entry has first at 0, which no index is below, so is_new must force the first fill.
  // Indices 7, 3, 5 leave first at 3.
  if (is_new || index < aircraft.first) {
    aircraft.first = index;
    aircraft.texts = texts;
    aircraft.operational = is_operational_landing(a.prpos);
  }
  // Returns only after the aircraft is recorded, so that text() can report one without a holding
  // design.
  if (!holds(a, result)) return;
  const std::optional<Candidate>& lightest = aircraft.lightest;
  // The masses are compared exactly: 12.5 kg at index 9, then 12.5 kg at index 4, leaves index 4.
  const bool lighter = !lightest || result.GRES < lightest->result.GRES ||
                       (result.GRES == lightest->result.GRES && index < lightest->index);
  if (lighter) aircraft.lightest = Candidate{index, line, texts, result};
}

std::uint64_t SweepSummary::finished() const {
  std::uint64_t sum = 0;
  for (std::uint64_t n : counts_) sum += n;
  return sum;
}

std::string SweepSummary::aircraft_line(const Aircraft& aircraft) {
  // Indices start at 0 but designs are reported from 1: index 0 is design 1.
  if (const std::optional<Candidate>& c = aircraft.lightest)
    return "Lightest design with a margin of at least 1 (operational landing): design " +
           std::to_string(c->index + 1) + ", line " + std::to_string(c->line) + ", " +
           answers_text(c->texts) + "; " + results_text(c->result) + "\n";
  if (!aircraft.operational)
    return "No design of " + aircraft_text(aircraft.texts) +
           " has a margin: in the maximum-work case there is none.\n";
  return "No design of " + aircraft_text(aircraft.texts) +
         " has a margin of at least 1 in the operational landing case.\n";
}

std::string SweepSummary::text() const {
  std::string text = std::to_string(finished()) + " designs:";
  const char* separator = " ";
  for (DesignEnding ending : {DesignEnding::Converged, DesignEnding::NotConverged,
                              DesignEnding::FoldOver, DesignEnding::Error}) {
    text += separator + std::to_string(count(ending)) + " " + std::string(ending_name(ending));
    separator = ", ";
  }
  text += "\n";
  if (aircraft_.empty())
    return text + "No design has a margin of at least 1 in the operational landing case.\n";
  // The map iterates in key order, so its entries are sorted by first through pointers, without
  // copying their texts.
  std::vector<const Aircraft*> in_file_order;
  for (const auto& [key, aircraft] : aircraft_) in_file_order.push_back(&aircraft);
  std::sort(in_file_order.begin(), in_file_order.end(),
            [](const Aircraft* a, const Aircraft* b) { return a->first < b->first; });
  for (const Aircraft* aircraft : in_file_order) text += aircraft_line(*aircraft);
  return text;
}

}  // namespace vimtak::sweep
