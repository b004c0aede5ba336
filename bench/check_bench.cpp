// How long one check of a design takes, beside vimtak's own worst-case search
// (build/vimtak-bench). A check is the method's own run plus the exact beam at the
// method's load, the balance solved on both spring curves and the screen; the part
// beyond the method is timed on its own. Designs: the typical one, the worst case of
// the search (150 rejected trials), and the folding thin spring, whose exact beam runs
// far into large deflections.
#include <benchmark/benchmark.h>

#include "app/search.h"
#include "check/check_design.h"
#include "support/design_fixture.h"

namespace vimtak::check {
namespace {

constexpr DesignAnswers kNeverAccepted{1, 600, 10, 0.5, 3, 20, 12, 60, 40};
constexpr DesignAnswers kFoldsOver{0, 1450, 11, 1.8, 3, 9, 8, 30, 30};

void whole_check(benchmark::State& state, const DesignAnswers& answers) {
  const CheckInputs inputs{answers, {}};
  for (auto _ : state) {
    const std::optional<MethodRun> run = run_method(inputs);
    if (!run) state.SkipWithError("the design stops vimtak");
    const CheckReport report = check_method_run(*run);
    benchmark::DoNotOptimize(report.exact_balanced.load);
  }
}

void beyond_the_method(benchmark::State& state, const DesignAnswers& answers) {
  const std::optional<MethodRun> run = run_method(CheckInputs{answers, {}});
  if (!run) state.SkipWithError("the design stops vimtak");
  for (auto _ : state) {
    const CheckReport report = check_method_run(*run);
    benchmark::DoNotOptimize(report.exact_balanced.load);
  }
}

void exact_beam_at_the_design_load(benchmark::State& state) {
  const CALCSTATE model = vimtak::testing::state_with_model(vimtak::testing::kTypicalDesign);
  for (auto _ : state) {
    ExactBeam beam(beam_of(model));
    benchmark::DoNotOptimize(beam.solve(733.1)->root_moment);
  }
}

void BM_CheckTypical(benchmark::State& s) {
  whole_check(s, vimtak::testing::kTypicalDesign);
}
void BM_CheckWorstCaseSearch(benchmark::State& s) {
  whole_check(s, kNeverAccepted);
}
void BM_CheckFoldsOver(benchmark::State& s) {
  whole_check(s, kFoldsOver);
}
void BM_BeyondTheMethodTypical(benchmark::State& s) {
  beyond_the_method(s, vimtak::testing::kTypicalDesign);
}
void BM_BeyondTheMethodWorstCaseSearch(benchmark::State& s) {
  beyond_the_method(s, kNeverAccepted);
}
void BM_ExactBeamAtTheDesignLoad(benchmark::State& s) {
  exact_beam_at_the_design_load(s);
}

BENCHMARK(BM_CheckTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckWorstCaseSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckFoldsOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeyondTheMethodTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeyondTheMethodWorstCaseSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactBeamAtTheDesignLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vimtak::check

BENCHMARK_MAIN();
