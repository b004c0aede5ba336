// The lightest design of a stock grid that holds, and the proof that none lighter does.
//
// The mass GRES grows with each of the four sections (the spring's volume is a sum of
// segment lengths times mean thickness times mean width, each mean growing with the
// answers), so no design of a box of the grid is lighter than its lightest design
// (`lightest_of`, stock_grid.h). The requirements do not grow with every section: a
// thinner wheel end makes the spring softer, its design load lower and the stress at
// the root smaller. What bounds a box is the load instead (size/box_bound.h): no design
// of the box is designed for less than its lightest design, and none is stressed or
// deflected less under a load than its strongest design.
//
// Branch and bound, best first: boxes are taken lightest first. The lightest design of
// a box is evaluated; when it holds, nothing in the box is lighter. When the bound shows
// that no design of the box holds, or the box is heavier than a design found to hold,
// the box is dropped; otherwise it is halved across the side whose values differ most
// in proportion. The first box whose lightest design holds gives the answer; ties of
// mass go to the first design in the grid's order, as when every design is evaluated
// (`every_design`).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "check/check_input.h"
#include "size/design_evaluation.h"
#include "size/stock_grid.h"

namespace vimtak::size {

struct SizingProblem {
  check::CheckInputs aircraft;  // the section answers are not used
  StockGrid grid;
  Requirements requirements;
};

// The inputs of one design of the grid.
check::CheckInputs inputs_of(const SizingProblem& problem, const GridDesign& design);

struct SizedDesign {
  GridDesign design{};
  Evaluation evaluation;
};

struct SizingAnswer {
  std::optional<SizedDesign> best;  // the lightest design that holds
  // When none holds: of the designs evaluated, the one with the most room.
  std::optional<SizedDesign> closest;
  // Designs evaluated on the way that hold with another binding requirement than the
  // best's: the lightest for each, lightest first.
  std::vector<SizedDesign> alternatives;
  std::uint64_t evaluations = 0;     // designs run through the method
  std::uint64_t bound_analyses = 0;  // boxes bounded (one deflection analysis each)
  std::uint64_t grid_size = 0;
};

struct SearchSettings {
  unsigned threads = 1;
  // Called now and then with the evaluations so far (on the calling thread).
  std::function<void(std::uint64_t evaluations)> progress;
};

// The branch and bound above.
SizingAnswer lightest_design(const SizingProblem& problem, const SearchSettings& settings);
// Every design of the grid evaluated.
SizingAnswer every_design(const SizingProblem& problem, const SearchSettings& settings);

// Runs job(0) .. job(count - 1) on `threads` threads, each with the method's arithmetic.
void run_in_parallel(std::size_t count, unsigned threads,
                     const std::function<void(std::size_t)>& job);

// Evaluates the designs on `threads` threads, each result in the place of its design.
std::vector<Evaluation> evaluate_designs(const SizingProblem& problem,
                                         const std::vector<GridDesign>& designs, unsigned threads);

}  // namespace vimtak::size
