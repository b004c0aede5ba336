// What vimtak-size's bound takes from the method (size/box_bound.h), measured on whole
// grids: for every design against each of its neighbours one step stronger along a side
// of the grid, and against the design three steps stronger on every side at once (as a
// box's strongest design stands to the box's other designs),
//   1. the stronger design's design load is no lower (both converged), and it converges
//      when the weaker one does;
//   2. under the weaker design's load the stronger one is stressed no more and its axle
//      rises no more, and it folds over only when the weaker one does.
// Prints the pairs compared and the violations found, with the largest excess of each
// kind. With `drop`, what the bound takes from the reserve drop instead, over the same
// pairs where both designs converge and both drops have an energy balance:
//   3. the stronger design's balance force is no lower;
//   4. under the weaker design's balance force the stronger one is stressed no more on
//      the exact curve;
// and along each design's drop table the largest stress grows with the force.
// Usage: vimtak-size-assumptions [THREADS [drop]]   (built with the benchmarks, not a test)
#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "check/check_design.h"
#include "check/exact_beam.h"
#include "check/spring_curves.h"
#include "core/floating_point_pause.h"
#include "core/program_start.h"
#include "drop/design_drop.h"
#include "size/lightest_design.h"

namespace vimtak::size {
namespace {

struct Grid {
  const char* name;
  DesignAnswers aircraft;
  const char* thickness;
  const char* width;
  DesignOverrides own;
};

DesignOverrides own_material() {
  DesignOverrides own;
  own.e = 4500;
  own.sb = 95;
  own.gam = 1.9;
  return own;
}

// The design one step stronger than designs[i] in dimension k (k < kDimensions), or
// three steps stronger in every dimension at once (k == kDimensions, as a box's strongest
// design stands to its other designs): its position in `designs` (the whole grid), or
// nothing where the grid lacks it.
std::optional<std::size_t> stronger(const StockGrid& grid, const std::vector<GridDesign>& designs,
                                    std::size_t i, int k) {
  GridDesign up = designs[i];
  if (k < kDimensions) {
    ++up[k];
  } else {
    for (std::uint32_t& index : up) index += 3;
  }
  if (!grid.contains(up)) return std::nullopt;
  return static_cast<std::size_t>(std::find(designs.begin(), designs.end(), up) - designs.begin());
}

struct Tally {
  long pairs = 0, load_lower = 0, lost_convergence = 0, fixed_pairs = 0, stress_higher = 0,
       rise_higher = 0, folds_alone = 0;
  double worst_load = 0, worst_stress = 0, worst_rise = 0, worst_far_stress = 0;
};

void measure(const Grid& g, unsigned threads, Tally& tally) {
  check::CheckInputs aircraft{g.aircraft, g.own};
  const SizingProblem p{
      aircraft,
      StockGrid(*read_stock_range(g.thickness, ""), *read_stock_range(g.width, ""), false, false),
      {}};
  std::vector<GridDesign> designs;
  for (std::uint64_t i = 0; i < p.grid.size(); ++i) designs.push_back(p.grid.design_at(i));
  const std::vector<Evaluation> e = evaluate_designs(p, designs, threads);
  std::vector<Tally> per(designs.size());
  run_in_parallel(designs.size(), threads, [&](std::size_t i) {
    Tally& t = per[i];
    const sweep::DesignResult& weak = e[i].result;
    const bool converged = weak.ending == sweep::DesignEnding::Converged;
    // The four neighbours one step stronger, then the design three steps stronger on
    // every side at once (as a box's strongest design stands to its other designs).
    for (int k = 0; k < kDimensions + 1; ++k) {
      const std::optional<std::size_t> j = stronger(p.grid, designs, i, k);
      if (!j) continue;
      const GridDesign& up = designs[*j];
      const sweep::DesignResult& strong = e[*j].result;
      ++t.pairs;
      if (converged && strong.ending != sweep::DesignEnding::Converged) ++t.lost_convergence;
      if (converged && strong.ending == sweep::DesignEnding::Converged &&
          strong.PYMAX < weak.PYMAX) {
        ++t.load_lower;
        t.worst_load = std::max(t.worst_load, weak.PYMAX / strong.PYMAX - 1);
      }
      if (!converged) continue;
      std::fenv_t held;
      std::feholdexcept(&held);
      const CALCSTATE weak_model = check::set_up_record(inputs_of(p, designs[i]));
      const CALCSTATE strong_model = check::set_up_record(inputs_of(p, up));
      const auto w = check::method_state_at(weak_model, weak.PYMAX).state;
      const auto s = check::method_state_at(strong_model, weak.PYMAX).state;
      std::fesetenv(&held);
      ++t.fixed_pairs;
      if (!s && w) ++t.folds_alone;
      if (!s || !w) continue;
      if (s->SMAXMAX > w->SMAXMAX) {
        ++t.stress_higher;
        double& worst = k < kDimensions ? t.worst_stress : t.worst_far_stress;
        worst = std::max(worst, s->SMAXMAX.value() / w->SMAXMAX.value() - 1);
      }
      if (s->DELY > w->DELY) {
        ++t.rise_higher;
        t.worst_rise = std::max(t.worst_rise, s->DELY.value() / w->DELY.value() - 1);
      }
    }
  });
  for (const Tally& t : per) {
    tally.pairs += t.pairs;
    tally.load_lower += t.load_lower;
    tally.lost_convergence += t.lost_convergence;
    tally.fixed_pairs += t.fixed_pairs;
    tally.stress_higher += t.stress_higher;
    tally.rise_higher += t.rise_higher;
    tally.folds_alone += t.folds_alone;
    tally.worst_load = std::max(tally.worst_load, t.worst_load);
    tally.worst_stress = std::max(tally.worst_stress, t.worst_stress);
    tally.worst_rise = std::max(tally.worst_rise, t.worst_rise);
    tally.worst_far_stress = std::max(tally.worst_far_stress, t.worst_far_stress);
  }
}

// The reserve drop of vimtak-drop --case reserve, as the sizing runs it.
drop::DropChoices reserve_drop() {
  drop::DropChoices choices;
  choices.drop_case = drop::DropCase::Reserve;
  return choices;
}

// The largest stress on the exact curve under `load` (kg), as the drop's table takes it.
std::optional<double> exact_stress(const CALCSTATE& model, double load) {
  check::ExactBeam beam(check::beam_of(model));
  const std::optional<CALCSTATE> s = check::exact_state_at(model, beam, load).state;
  if (!s) return std::nullopt;
  double largest = 0;
  for (int k = 2; k <= s->KT; ++k) largest = std::max(largest, s->MSMAX[k].value());
  return largest;
}

struct DropTally {
  long designs = 0, balanced = 0, pairs = 0, force_lower = 0, stress_higher = 0, stress_falls = 0;
  double worst_force = 0, worst_stress = 0, worst_far_stress = 0;
};

void measure_drop(const Grid& g, unsigned threads, DropTally& tally) {
  check::CheckInputs aircraft{g.aircraft, g.own};
  const SizingProblem p{
      aircraft,
      StockGrid(*read_stock_range(g.thickness, ""), *read_stock_range(g.width, ""), false, false),
      {}};
  std::vector<GridDesign> designs;
  for (std::uint64_t i = 0; i < p.grid.size(); ++i) designs.push_back(p.grid.design_at(i));
  const std::vector<Evaluation> e = evaluate_designs(p, designs, threads);
  // Each converged design's balance force (kg) and its own stress there; 0: none.
  std::vector<double> force(designs.size()), stress(designs.size());
  std::vector<DropTally> per(designs.size());
  run_in_parallel(designs.size(), threads, [&](std::size_t i) {
    if (e[i].result.ending != sweep::DesignEnding::Converged) return;
    const FloatingPointStopPaused paused;
    const CALCSTATE model = check::set_up_record(inputs_of(p, designs[i]));
    const drop::DesignDrop d = drop::drop_balance(model, reserve_drop());
    ++per[i].designs;
    if (!d.balance) return;
    const std::vector<drop::SpringPoint>& points = d.spring.table->points();
    double before = 0;
    for (const drop::SpringPoint& point : points) {
      const double largest = *std::max_element(point.stresses.begin(), point.stresses.end());
      if (largest < before) ++per[i].stress_falls;
      before = largest;
    }
    force[i] = d.balance->force / drop::kGravity;
    stress[i] = exact_stress(model, force[i]).value_or(0);
    if (stress[i] > 0) ++per[i].balanced;
  });
  run_in_parallel(designs.size(), threads, [&](std::size_t i) {
    if (!(stress[i] > 0)) return;
    DropTally& t = per[i];
    for (int k = 0; k < kDimensions + 1; ++k) {
      const std::optional<std::size_t> j = stronger(p.grid, designs, i, k);
      if (!j) continue;
      const GridDesign& up = designs[*j];
      if (!(stress[*j] > 0)) continue;
      ++t.pairs;
      if (force[*j] < force[i]) {
        ++t.force_lower;
        t.worst_force = std::max(t.worst_force, force[i] / force[*j] - 1);
      }
      const FloatingPointStopPaused paused;
      const std::optional<double> strong =
          exact_stress(check::set_up_record(inputs_of(p, up)), force[i]);
      if (strong && *strong > stress[i]) {
        ++t.stress_higher;
        double& worst = k < kDimensions ? t.worst_stress : t.worst_far_stress;
        worst = std::max(worst, *strong / stress[i] - 1);
      }
    }
  });
  for (const DropTally& t : per) {
    tally.designs += t.designs;
    tally.balanced += t.balanced;
    tally.pairs += t.pairs;
    tally.force_lower += t.force_lower;
    tally.stress_higher += t.stress_higher;
    tally.stress_falls += t.stress_falls;
    tally.worst_force = std::max(tally.worst_force, t.worst_force);
    tally.worst_stress = std::max(tally.worst_stress, t.worst_stress);
    tally.worst_far_stress = std::max(tally.worst_far_stress, t.worst_far_stress);
  }
}

}  // namespace
}  // namespace vimtak::size

int main(int argc, char** argv) {
  using namespace vimtak;
  using namespace vimtak::size;
  start_calculating_program();
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 8;
  const Grid grids[] = {
      {"typical aircraft, steel", {1, 600, 10, 2, 3, 0, 0, 0, 0}, "8:40:2", "20:120:10", {}},
      {"typical aircraft, carbon fibre", {1, 600, 10, 2, 4, 0, 0, 0, 0}, "8:40:2", "20:120:10", {}},
      {"maximum work, steel, 400 kg", {0, 400, 10, 2, 3, 0, 0, 0, 0}, "6:30:2", "20:100:10", {}},
      {"maximum work, titanium, 900 kg",
       {0, 900, 12, 3, 1, 0, 0, 0, 0},
       "10:40:2",
       "30:120:10",
       {}},
      {"own material, 500 kg",
       {1, 500, 9, 2.5, 7, 0, 0, 0, 0},
       "10:40:2",
       "20:120:10",
       own_material()},
      {"glass fibre, 450 kg", {1, 450, 9, 2, 5, 0, 0, 0, 0}, "10:50:2", "30:160:10", {}},
  };
  if (argc > 2 && std::string(argv[2]) == "drop") {
    std::printf(
        "| grid | converged | with a balance | pairs | balance force lower (largest) | "
        "stress higher (largest; three steps on every side) | stress falling along a table "
        "|\n|---|---|---|---|---|---|---|\n");
    for (const Grid& g : grids) {
      DropTally t;
      measure_drop(g, threads, t);
      std::printf("| %s, %s × %s | %ld | %ld | %ld | %ld (%.2g) | %ld (%.2g; %.2g) | %ld |\n",
                  g.name, g.thickness, g.width, t.designs, t.balanced, t.pairs, t.force_lower,
                  t.worst_force, t.stress_higher, t.worst_stress, t.worst_far_stress,
                  t.stress_falls);
      std::fflush(stdout);
    }
    return 0;
  }
  std::printf(
      "| grid | pairs | load lower | convergence lost | pairs at a load | stress higher "
      "(largest; three steps on every side) | rise higher (largest) | folds alone "
      "|\n|---|---|---|---|---|---|---|---|\n");
  for (const Grid& g : grids) {
    Tally t;
    measure(g, threads, t);
    std::printf(
        "| %s, %s × %s | %ld | %ld (%.2g) | %ld | %ld | %ld (%.2g; %.2g) | %ld (%.2g) | %ld |\n",
        g.name, g.thickness, g.width, t.pairs, t.load_lower, t.worst_load, t.lost_convergence,
        t.fixed_pairs, t.stress_higher, t.worst_stress, t.worst_far_stress, t.rise_higher,
        t.worst_rise, t.folds_alone);
    std::fflush(stdout);
  }
}
