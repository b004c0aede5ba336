// How long one deflection analysis and a whole worst-case search take, for the
// program's loop and for the plain loop over every unit load and every segment; and
// two analyses side by side, as the search takes a trial and the next one.
// The worst case is a design whose every one of the 150 trial loads is rejected.
#include <benchmark/benchmark.h>

#include "app/search.h"
#include "spring/deflection.h"
#include "support/design_fixture.h"
#include "support/written_order_deflection.h"

namespace vimtak::testing {
namespace {

// A tyre at a quarter of the usual pressure takes so much work that no trial load
// is ever accepted: 150 rejected trials.
constexpr DesignAnswers kNeverAccepted{1, 600, 10, 0.5, 3, 20, 12, 60, 40};

template <Outcome (*Deflect)(CALCSTATE&)>
void one_deflection(benchmark::State& state) {
  const CALCSTATE model = state_with_model(kTypicalDesign);
  for (auto _ : state) {
    CALCSTATE s = model;
    s.PYMAX = 2400;
    benchmark::DoNotOptimize(Deflect(s));
    benchmark::DoNotOptimize(s.APMAX);
  }
}

// Two analyses of the typical design at two loads a trial apart, side by side.
void BM_TwoDeflectionsSideBySide(benchmark::State& state) {
  const CALCSTATE model = state_with_model(kTypicalDesign);
  for (auto _ : state) {
    CALCSTATE a = model;
    CALCSTATE b = model;
    a.PYMAX = 2400;
    b.PYMAX = 2376;
    Outcome a_outcome = Outcome::Completed;
    Outcome b_outcome = Outcome::Completed;
    if (!deflect_two(a, b, a_outcome, b_outcome)) state.SkipWithError("not side by side");
    benchmark::DoNotOptimize(a.APMAX);
    benchmark::DoNotOptimize(b.APMAX);
  }
}

void worst_case_search(benchmark::State& state, Ending (*search)(CALCSTATE&)) {
  const CALCSTATE model = state_with_model(kNeverAccepted);
  for (auto _ : state) {
    CALCSTATE s = model;
    if (search(s) != Ending::NotConverged)
      state.SkipWithError("the search was expected to give up");
    benchmark::DoNotOptimize(s.PYMAX);
  }
}

void BM_Deflection(benchmark::State& state) {
  one_deflection<DEFLECTION>(state);
}
void BM_DeflectionAsWritten(benchmark::State& state) {
  one_deflection<deflection_in_written_order>(state);
}
void BM_WorstCaseSearch(benchmark::State& state) {
  worst_case_search(state, search_design_load);
}
void BM_WorstCaseSearchAsWritten(benchmark::State& state) {
  worst_case_search(state, search_in_written_order);
}

BENCHMARK(BM_Deflection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeflectionAsWritten)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoDeflectionsSideBySide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCaseSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstCaseSearchAsWritten)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vimtak::testing

BENCHMARK_MAIN();
