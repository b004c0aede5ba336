// The closing account: counts per ending and, for each aircraft with its material, the
// lightest design that holds.
#include "sweep/sweep_summary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vimtak::sweep {
namespace {

// Feeds hand-made results to a SweepSummary and compares the text it returns, which pins the
// wording, the order of the groups and the number formats. A test takes its answers from
// operational(), changes a copy where it needs to, and passes it to add() with a result. Numbers
// and texts travel side by side because the summary groups designs by value but prints each input
// as it was written. Indices count from 0, while the design numbers in the text count from 1.
DesignResult converged(double gres, double eta) {
  DesignResult r;
  r.ending = DesignEnding::Converged;
  // GRES appears in the text as the spring mass with three decimals (5.25 as 5.250), ETA as the
  // margin with two.
  r.GRES = gres;
  r.ETA = eta;
  r.PYMAX = 1000;
  return r;
}

// Sets nothing but the ending: the tests use it for designs that must be counted and can never be
// named as the lightest.
DesignResult ended(DesignEnding ending) {
  DesignResult r;
  r.ending = ending;
  return r;
}

// The answers of an operational landing of the typical aircraft with root thickness
// `deln`, as numbers and as texts.
struct Answers {
  SweepDesign numbers;
  // The answers come first, then the optional inputs; with_input() relies on this order.
  InputTexts texts;
};

// Both lists run in the order prpos, gs, skr, po, parmat, deln, delk, bn, bk. Nothing checks that
// a text matches its number, so a change to one list needs the same change in the other. The
// leading 1 is prpos, which makes this an operational landing.
Answers operational(int deln) {
  return {SweepDesign{DesignAnswers{1, 600, 10, 2, 3, static_cast<double>(deln), 12, 60, 40}, {}},
          InputTexts{"1", "600", "10", "2", "3", std::to_string(deln), "12", "60", "40"}};
}

void add(SweepSummary& summary, std::uint64_t index, int line, const Answers& answers,
         const DesignResult& result) {
  summary.add(index, line, answers.numbers, answers.texts, result);
}

TEST(SweepSummary, CountsEveryEnding) {
  SweepSummary summary;
  // Converged, but its margin of 0.5 is below 1, so the aircraft still gets the "No design" line.
  add(summary, 0, 2, operational(20), converged(5, 0.5));
  add(summary, 1, 2, operational(20), ended(DesignEnding::NotConverged));
  add(summary, 2, 3, operational(20), ended(DesignEnding::FoldOver));
  add(summary, 3, 3, operational(20), ended(DesignEnding::FoldOver));
  // A failed design is counted under "error", whatever its code.
  add(summary, 4, 4, operational(20), failed_design(200));
  EXPECT_EQ(summary.finished(), 5u);
  EXPECT_EQ(summary.text(),
            "5 designs: 1 converged, 1 not-converged, 2 fold-over, 1 error\n"
            "No design of prpos=1 gs=600 skr=10 po=2 parmat=3 has a margin of at least 1 in the "
            "operational landing case.\n");
}

TEST(SweepSummary, NamesTheLightestDesignWithAMarginOfAtLeastOne) {
  SweepSummary summary;
  // Holds with 1.4 but weighs 6.5 kg, so the 5.25 kg design has to displace it. All three differ
  // only in deln and are one aircraft.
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
  // All weigh 5 kg. The expected winner, index 3, arrives second and has the smallest margin, so
  // neither the arrival order nor the better margin can pass for the rule.
  add(summary, 7, 9, operational(27), converged(5, 1.2));
  add(summary, 3, 4, operational(23), converged(5, 1.1));
  add(summary, 5, 6, operational(25), converged(5, 1.3));
  // The space after deln=23 belongs to the match: it ends the number.
  EXPECT_NE(summary.text().find("design 4, line 4, prpos=1 gs=600 skr=10 po=2 parmat=3 deln=23 "),
            std::string::npos)
      << summary.text();
}

TEST(SweepSummary, OnlyAConvergedOperationalLandingCounts) {
  SweepSummary summary;
  // Mass 1 and margin 2 would win at once; only the ending, changed on the next line, rules the
  // design out.
  DesignResult not_converged = converged(1, 2);
  not_converged.ending = DesignEnding::NotConverged;
  add(summary, 0, 2, operational(20), not_converged);
  Answers maximum_work = operational(20);
  // The number and the text must both change: the number decides the case, the text is what gets
  // printed.
  maximum_work.numbers.answers.prpos = 0;
  maximum_work.texts[0] = "0";
  add(summary, 1, 3, maximum_work, converged(1, 2));
  // The second design counts as converged and yet has no margin, and its other prpos makes it an
  // aircraft with a line of its own.
  EXPECT_EQ(summary.text(),
            "2 designs: 1 converged, 1 not-converged, 0 fold-over, 0 error\n"
            "No design of prpos=1 gs=600 skr=10 po=2 parmat=3 has a margin of at least 1 in the "
            "operational landing case.\n"
            "No design of prpos=0 gs=600 skr=10 po=2 parmat=3 has a margin: in the maximum-work "
            "case there is none.\n");
}

TEST(SweepSummary, WithNoDesignFinishedSaysSo) {
  // Without a design there is no aircraft to name, so the closing line carries no answers.
  EXPECT_EQ(SweepSummary().text(),
            "0 designs: 0 converged, 0 not-converged, 0 fold-over, 0 error\n"
            "No design has a margin of at least 1 in the operational landing case.\n");
}

// `base` with its answer `answer` (an index into kAnswerNames) set to `value`, written
// as `text`.
Answers with_answer(Answers base, std::size_t answer, double value, const std::string& text) {
  DesignAnswers& a = base.numbers.answers;
  // The table holds pointers to members; a null `integer` marks an answer kept as a real number.
  // `base` is a copy, so the caller's answers stay as they were.
  if (kAnswerNames[answer].integer != nullptr)
    a.*kAnswerNames[answer].integer = static_cast<std::int16_t>(value);
  else
    a.*kAnswerNames[answer].real = value;
  // Set apart from the value, so that a test can write 600 as "600.0".
  base.texts[answer] = text;
  return base;
}

// `base` with the optional input `input` (an index into kOverrideInputs) given.
Answers with_input(Answers base, std::size_t input, double value, const std::string& text) {
  base.numbers.overrides.*kOverrideInputs[input].value = value;
  // The optional inputs follow the answers in the texts, hence the shift by the number of answers.
  base.texts[kAnswerNames.size() + input] = text;
  return base;
}

// Each weight, wing area, tyre pressure, spring material and own material value is an
// aircraft of its own, listed in the order of its first design whatever the order of
// arrival; the thickness, the width and the leg are what the aircraft's designs vary.
TEST(SweepSummary, NamesTheLightestDesignOfEachAircraftAndMaterial) {
  // kGs to kParmat index kAnswerNames, while kYn and kGam index kOverrideInputs, so the same 1
  // serves twice.
  constexpr std::size_t kGs = 1, kSkr = 2, kPo = 3, kParmat = 4, kYn = 1, kGam = 8;
  SweepSummary summary;
  // Arrival order: 5, 2, 0, 4, 1, 3, 6, 7, 8, 9.
  add(summary, 5, 6, with_answer(operational(30), kSkr, 12, "12"), converged(6, 1.5));
  // Shares parmat 4 with design 3, which arrives later and wins with 2.5 kg against 3. The group's
  // place still comes from this design, the first of the two.
  add(summary, 2, 3, with_answer(operational(24), kParmat, 4, "4"), converged(3, 1.2));
  // Holds with 6 kg but loses to design 1 below, whose 5.5 kg holds with exactly 1.0; the line
  // then prints that design's own "600.0".
  add(summary, 0, 2, operational(30), converged(6, 1.1));
  add(summary, 4, 5, with_answer(operational(25), kGs, 700, "700"), converged(4, 0.9));
  // The same aircraft as design 0, its weight written otherwise, its leg its own.
  add(summary, 1, 2, with_input(with_answer(operational(28), kGs, 600, "600.0"), kYn, 250, "250"),
      converged(5.5, 1.0));
  add(summary, 3, 4, with_answer(operational(22), kParmat, 4, "4"), converged(2.5, 1.3));
  add(summary, 6, 7, with_answer(operational(30), kPo, 2.5, "2.5"), converged(7, 1.0));
  // 7.8 and "7.80" are one value and so one aircraft; the next design wins it with 5.1 kg against
  // 5.2.
  add(summary, 7, 8, with_input(operational(26), kGam, 7.8, "7.8"), converged(5.2, 1.0));
  add(summary, 8, 9, with_input(operational(27), kGam, 7.8, "7.80"), converged(5.1, 1.0));
  add(summary, 9, 10, with_input(operational(27), kGam, 7.9, "7.9"), ended(DesignEnding::FoldOver));
  // Seven groups, ordered by their first designs 0, 2, 4, 5, 6, 7 and 9. The "No design" lines
  // leave out deln, delk, bn and bk, which vary within an aircraft, but keep gam, which sets it
  // apart.
  EXPECT_EQ(summary.text(),
            "10 designs: 9 converged, 0 not-converged, 1 fold-over, 0 error\n"
            "Lightest design with a margin of at least 1 (operational landing): design 2, line 2, "
            "prpos=1 gs=600.0 skr=10 po=2 parmat=3 deln=28 delk=12 bn=60 bk=40 yn=250; "
            "spring mass 5.500 kg, margin 1.00, design load 1000 kg\n"
            "Lightest design with a margin of at least 1 (operational landing): design 4, line 4, "
            "prpos=1 gs=600 skr=10 po=2 parmat=4 deln=22 delk=12 bn=60 bk=40; "
            "spring mass 2.500 kg, margin 1.30, design load 1000 kg\n"
            "No design of prpos=1 gs=700 skr=10 po=2 parmat=3 has a margin of at least 1 in the "
            "operational landing case.\n"
            "Lightest design with a margin of at least 1 (operational landing): design 6, line 6, "
            "prpos=1 gs=600 skr=12 po=2 parmat=3 deln=30 delk=12 bn=60 bk=40; "
            "spring mass 6.000 kg, margin 1.50, design load 1000 kg\n"
            "Lightest design with a margin of at least 1 (operational landing): design 7, line 7, "
            "prpos=1 gs=600 skr=10 po=2.5 parmat=3 deln=30 delk=12 bn=60 bk=40; "
            "spring mass 7.000 kg, margin 1.00, design load 1000 kg\n"
            "Lightest design with a margin of at least 1 (operational landing): design 9, line 9, "
            "prpos=1 gs=600 skr=10 po=2 parmat=3 deln=27 delk=12 bn=60 bk=40 gam=7.80; "
            "spring mass 5.100 kg, margin 1.00, design load 1000 kg\n"
            "No design of prpos=1 gs=600 skr=10 po=2 parmat=3 gam=7.9 has a margin of at least 1 "
            "in the operational landing case.\n");
}

}  // namespace
}  // namespace vimtak::sweep
