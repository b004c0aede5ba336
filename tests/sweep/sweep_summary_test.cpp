// The closing account: counts per ending and the lightest design that holds.
#include "sweep/sweep_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace vimtak::sweep {
namespace {

DesignResult converged(double gres, double eta) {
  DesignResult r;
  r.ending = DesignEnding::Converged;
  r.GRES = gres;
  r.ETA = eta;
  r.PYMAX = 1000;
  return r;
}

DesignResult ended(DesignEnding ending) {
  DesignResult r;
  r.ending = ending;
  return r;
}

// The answers of an operational landing of the typical aircraft with root thickness
// `deln`, as numbers and as texts.
struct Answers {
  DesignAnswers numbers;
  InputTexts texts;
};

Answers operational(int deln) {
  return {DesignAnswers{1, 600, 10, 2, 3, static_cast<double>(deln), 12, 60, 40},
          InputTexts{"1", "600", "10", "2", "3", std::to_string(deln), "12", "60", "40"}};
}

void add(SweepSummary& summary, std::uint64_t index, int line, const Answers& answers,
         const DesignResult& result) {
  summary.add(index, line, answers.numbers, answers.texts, result);
}

TEST(SweepSummary, CountsEveryEnding) {
  SweepSummary summary;
  add(summary, 0, 2, operational(20), converged(5, 0.5));
  add(summary, 1, 2, operational(20), ended(DesignEnding::NotConverged));
  add(summary, 2, 3, operational(20), ended(DesignEnding::FoldOver));
  add(summary, 3, 3, operational(20), ended(DesignEnding::FoldOver));
  add(summary, 4, 4, operational(20), failed_design(200));
  EXPECT_EQ(summary.finished(), 5u);
  EXPECT_EQ(summary.text(),
            "5 designs: 1 converged, 1 not-converged, 2 fold-over, 1 error\n"
            "No design has a margin of at least 1 in the operational landing case.\n");
}

TEST(SweepSummary, NamesTheLightestDesignWithAMarginOfAtLeastOne) {
  SweepSummary summary;
  add(summary, 0, 2, operational(30), converged(6.5, 1.4));
  add(summary, 1, 2, operational(25), converged(5.25, 1.0));  // exactly 1 holds
  add(summary, 2, 3, operational(20), converged(4.0, 0.99));  // lighter, but too weak
  EXPECT_EQ(summary.text(),
            "3 designs: 3 converged, 0 not-converged, 0 fold-over, 0 error\n"
            "Lightest design with a margin of at least 1 (operational landing): design 2, line 2, "
            "prpos=1 gs=600 skr=10 po=2 parmat=3 deln=25 delk=12 bn=60 bk=40; "
            "spring mass 5.250 kg, margin 1.00, design load 1000 kg\n");
}

TEST(SweepSummary, OfEquallyLightDesignsTheFirstInInputOrderWinsWhateverTheArrival) {
  SweepSummary summary;
  add(summary, 7, 9, operational(27), converged(5, 1.2));
  add(summary, 3, 4, operational(23), converged(5, 1.1));
  add(summary, 5, 6, operational(25), converged(5, 1.3));
  EXPECT_NE(summary.text().find("design 4, line 4, prpos=1 gs=600 skr=10 po=2 parmat=3 deln=23 "),
            std::string::npos)
      << summary.text();
}

TEST(SweepSummary, OnlyAConvergedOperationalLandingCounts) {
  SweepSummary summary;
  DesignResult not_converged = converged(1, 2);
  not_converged.ending = DesignEnding::NotConverged;
  add(summary, 0, 2, operational(20), not_converged);
  Answers maximum_work = operational(20);
  maximum_work.numbers.prpos = 0;
  add(summary, 1, 3, maximum_work, converged(1, 2));
  EXPECT_NE(summary.text().find("No design has a margin of at least 1"), std::string::npos);
}

}  // namespace
}  // namespace vimtak::sweep
