// One evaluation of vimtak-size beside vimtak's own search of the same design: the
// evaluation is the program's set-up, search and ending with the floating-point stop
// held, then the requirements judged; one bound of a box is one deflection analysis
// of the box's strongest design. Designs: the typical one (119 trials) and the search's
// worst case (150 rejected trials).
#include <benchmark/benchmark.h>

#include "app/search.h"
#include "check/check_design.h"
#include "size/box_bound.h"
#include "size/design_evaluation.h"
#include "support/design_fixture.h"

namespace vimtak::size {
namespace {

constexpr DesignAnswers kTypical{1, 600, 10, 2, 3, 20, 12, 60, 40};
constexpr DesignAnswers kNeverAccepted{1, 600, 10, 0.5, 3, 20, 12, 60, 40};

void vimtak_search(benchmark::State& state, const DesignAnswers& answers) {
  const CALCSTATE model = check::set_up_record({answers, {}});
  for (auto _ : state) {
    CALCSTATE s = model;
    benchmark::DoNotOptimize(search_design_load(s));
  }
}

void one_evaluation(benchmark::State& state, const DesignAnswers& answers) {
  const check::CheckInputs inputs{answers, {}};
  const Requirements requirements;
  for (auto _ : state) {
    const Evaluation e = evaluate_design(inputs, requirements);
    benchmark::DoNotOptimize(e.room);
  }
}

void one_bound(benchmark::State& state) {
  check::CheckInputs aircraft{kTypical, {}};
  const SizingProblem problem{
      aircraft,
      StockGrid(*read_stock_range("20:20:1", ""), *read_stock_range("60:60:1", ""), false, false),
      {}};
  for (auto _ : state) {
    const Bound bound = bound_of_box(problem, {0, 0, 0, 0}, 733.1);
    benchmark::DoNotOptimize(bound.room);
  }
}

BENCHMARK_CAPTURE(vimtak_search, typical, kTypical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_evaluation, typical, kTypical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(vimtak_search, never_accepted, kNeverAccepted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(one_evaluation, never_accepted, kNeverAccepted)->Unit(benchmark::kMillisecond);
BENCHMARK(one_bound)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vimtak::size

BENCHMARK_MAIN();
