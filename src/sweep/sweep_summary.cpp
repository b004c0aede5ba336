#include "sweep/sweep_summary.h"

#include <cstdio>

#include "core/landing_case.h"
#include "sweep/result_table.h"

namespace vimtak::sweep {
namespace {

std::string answers_text(const InputTexts& texts) {
  std::string text;
  for (std::size_t i = 0; i < kAnswerNames.size(); ++i)
    text += (i == 0 ? "" : " ") + std::string(kAnswerNames[i].name) + "=" + texts[i];
  // The leg and the material, where the design file gives them.
  for (std::size_t i = kAnswerNames.size(); i < texts.size(); ++i) {
    if (!texts[i].empty())
      text += " " + std::string(input_name(static_cast<int>(i))) + "=" + texts[i];
  }
  return text;
}

std::string results_text(const DesignResult& r) {
  char text[160];
  std::snprintf(text, sizeof text, "spring mass %.3f kg, margin %.2f, design load %.0f kg", r.GRES,
                r.ETA, r.PYMAX);
  return text;
}

}  // namespace

bool SweepSummary::holds(const DesignAnswers& answers, const DesignResult& result) {
  return result.ending == DesignEnding::Converged && is_operational_landing(answers.prpos) &&
         result.ETA >= 1.0;
}

void SweepSummary::add(std::uint64_t index, int line, const DesignAnswers& answers,
                       const InputTexts& texts, const DesignResult& result) {
  ++counts_[static_cast<std::size_t>(result.ending)];
  if (!holds(answers, result)) return;
  const bool lighter = !lightest_ || result.GRES < lightest_->result.GRES ||
                       (result.GRES == lightest_->result.GRES && index < lightest_->index);
  if (lighter) lightest_ = Candidate{index, line, texts, result};
}

std::uint64_t SweepSummary::finished() const {
  std::uint64_t sum = 0;
  for (std::uint64_t n : counts_) sum += n;
  return sum;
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
  if (!lightest_)
    return text + "No design has a margin of at least 1 in the operational landing case.\n";
  return text + "Lightest design with a margin of at least 1 (operational landing): design " +
         std::to_string(lightest_->index + 1) + ", line " + std::to_string(lightest_->line) + ", " +
         answers_text(lightest_->texts) + "; " + results_text(lightest_->result) + "\n";
}

}  // namespace vimtak::sweep
