#include "size/lightest_design.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <queue>
#include <thread>
#include <unordered_map>

#include "core/program_start.h"
#include "size/box_bound.h"

namespace vimtak::size {

check::CheckInputs inputs_of(const SizingProblem& problem, const GridDesign& design) {
  check::CheckInputs inputs = problem.aircraft;
  const StockGrid& grid = problem.grid;
  inputs.answers.deln = grid.value(design, kDeln);
  inputs.answers.delk = grid.value(design, kDelk);
  inputs.answers.bn = grid.value(design, kBn);
  inputs.answers.bk = grid.value(design, kBk);
  return inputs;
}

void run_in_parallel(std::size_t count, unsigned threads,
                     const std::function<void(std::size_t)>& job) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
  const unsigned workers_wanted =
      static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(threads, count)));
  if (workers_wanted == 1) {
    work();
    return;
  }
  std::vector<std::thread> workers;
  workers.reserve(workers_wanted);
  for (unsigned t = 0; t < workers_wanted; ++t) {
    workers.emplace_back([&] {
      // A thread starts with the arithmetic its creator had; the method's is set anew.
      set_arithmetic_mode();
      work();
    });
  }
  for (std::thread& worker : workers) worker.join();
}

std::vector<Evaluation> evaluate_designs(const SizingProblem& problem,
                                         const std::vector<GridDesign>& designs, unsigned threads) {
  std::vector<Evaluation> evaluations(designs.size());
  run_in_parallel(designs.size(), threads, [&](std::size_t i) {
    evaluations[i] = evaluate_design(inputs_of(problem, designs[i]), problem.requirements, 1);
  });
  return evaluations;
}

namespace {

// The grid's order of designs, for ties.
bool earlier(const GridDesign& a, const GridDesign& b) {
  return a < b;
}

// Lighter, or as light and earlier in the grid.
bool better(double mass, const GridDesign& design, const SizedDesign& than) {
  const double than_mass = than.evaluation.result.GRES;
  return mass < than_mass || (mass == than_mass && earlier(design, than.design));
}

// The design with more room, or as much and lighter.
bool closer(const SizedDesign& a, const SizedDesign& b) {
  const Evaluation& x = a.evaluation;
  const Evaluation& y = b.evaluation;
  const bool x_converged = x.result.ending == sweep::DesignEnding::Converged;
  const bool y_converged = y.result.ending == sweep::DesignEnding::Converged;
  if (x_converged != y_converged) return x_converged;
  if (x.room != y.room) return x.room > y.room;
  return better(x.result.GRES, a.design, b);
}

struct DesignHash {
  std::size_t operator()(const GridDesign& d) const {
    std::size_t h = 0;
    for (const std::uint32_t i : d) h = h * 1000003u + i;
    return h;
  }
};

// What a search has met: the lightest design that holds, the closest one, the lightest
// that holds for each binding requirement.
class Findings {
 public:
  void add(const GridDesign& design, const Evaluation& e) {
    ++evaluations_;
    const SizedDesign sized{design, e};
    if (!e.holds) {
      if (!closest_ || closer(sized, *closest_)) closest_ = sized;
      return;
    }
    if (!best_ || better(e.result.GRES, design, *best_)) best_ = sized;
    auto [place, fresh] = by_binding_.try_emplace(e.binding, sized);
    if (!fresh && better(e.result.GRES, design, place->second)) place->second = sized;
  }
  const std::optional<SizedDesign>& best() const { return best_; }

  SizingAnswer answer(std::uint64_t grid_size) const {
    SizingAnswer answer;
    answer.best = best_;
    answer.evaluations = evaluations_;
    answer.grid_size = grid_size;
    if (!best_) {
      answer.closest = closest_;
      return answer;
    }
    for (const auto& [binding, sized] : by_binding_) {
      if (binding != best_->evaluation.binding) answer.alternatives.push_back(sized);
    }
    std::sort(answer.alternatives.begin(), answer.alternatives.end(),
              [](const SizedDesign& a, const SizedDesign& b) {
                return better(a.evaluation.result.GRES, a.design, b);
              });
    return answer;
  }

 private:
  std::optional<SizedDesign> best_, closest_;
  std::map<Constraint, SizedDesign> by_binding_;
  std::uint64_t evaluations_ = 0;
};

struct Node {
  GridBox box;
  GridDesign lightest;
  double mass;  // of `lightest`: no design of the box is lighter
};

// The node to take first: the lightest, ties in the grid's order.
struct Later {
  bool operator()(const Node& a, const Node& b) const {
    if (a.mass != b.mass) return a.mass > b.mass;
    return earlier(b.lightest, a.lightest);
  }
};

// Nodes taken from the queue at a time: enough for every core, few enough that the
// boxes taken together are those the search would take one by one. The same whatever
// the number of threads, so that the evaluations are too.
constexpr std::size_t kBatch = 512;

// What one node needs: its lightest design evaluated (unless it was before), and the
// bound on its other designs.
struct NodeWork {
  GridBox box;
  GridDesign lightest, strongest;
  bool evaluate = false;  // the lightest design is not evaluated yet
  Evaluation evaluation;  // when `evaluate`
  bool bounded = false;   // the bound was worked out
  Bound bound;
  std::vector<Node> halves;  // when the box is to be halved: its halves, masses worked out
};

class BranchAndBound {
 public:
  BranchAndBound(const SizingProblem& problem, const SearchSettings& settings)
      : problem_(problem),
        grid_(problem.grid),
        settings_(settings),
        lowest_load_(lowest_trial_load(problem)) {}

  SizingAnswer run() {
    push(whole_grid(grid_));
    while (!queue_.empty()) {
      std::vector<Node> batch;
      while (!queue_.empty() && batch.size() < kBatch && wanted(queue_.top().mass)) {
        batch.push_back(queue_.top());
        queue_.pop();
      }
      if (batch.empty()) break;
      std::vector<NodeWork> work = plan(batch);
      run_in_parallel(work.size(), settings_.threads, [&](std::size_t i) { do_work(work[i]); });
      for (std::size_t i = 0; i < batch.size(); ++i) take(batch[i], work[i]);
      if (settings_.progress) settings_.progress(evaluated_.size());
    }
    if (!findings_.best()) {
      // Nothing holds: the grid's strongest design is evaluated too, as the one that
      // comes closest where the bound dropped boxes unevaluated.
      GridDesign strongest;
      if (strongest_of(grid_, whole_grid(grid_), strongest) && evaluated_.count(strongest) == 0) {
        const Evaluation e =
            evaluate_design(inputs_of(problem_, strongest), problem_.requirements, 1);
        evaluated_.emplace(strongest, e);
        findings_.add(strongest, e);
      }
    }
    SizingAnswer answer = findings_.answer(grid_.size());
    answer.bound_analyses = bound_analyses_;
    return answer;
  }

 private:
  bool wanted(double mass) const {
    const std::optional<SizedDesign>& best = findings_.best();
    return !best || mass <= best->evaluation.result.GRES;
  }

  void push(const GridBox& box) {
    Node node{box, {}, 0};
    if (!lightest_of(grid_, box, node.lightest)) return;
    node.mass = spring_mass(inputs_of(problem_, node.lightest));
    queue_.push(node);
  }

  std::vector<NodeWork> plan(const std::vector<Node>& batch) const {
    std::vector<NodeWork> work(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
      work[i].box = batch[i].box;
      work[i].lightest = batch[i].lightest;
      strongest_of(grid_, batch[i].box, work[i].strongest);
      // A design shared by two nodes of the batch is evaluated once, by the first.
      bool planned = false;
      for (std::size_t j = 0; j < i; ++j)
        planned = planned || (work[j].evaluate && work[j].lightest == work[i].lightest);
      work[i].evaluate = evaluated_.count(work[i].lightest) == 0 && !planned;
    }
    return work;
  }

  // On a worker thread: reads the evaluations made before the batch, writes only `w`.
  void do_work(NodeWork& w) const {
    const Evaluation* lightest = nullptr;
    if (w.evaluate && w.strongest != w.lightest) {
      // No design of the box is designed for less than the last trial's load: the
      // bound there costs one deflection analysis, the lightest design's search up to
      // 150.
      w.bound = bound_of_box(problem_, w.strongest, lowest_load_);
      w.bounded = w.bound.excludes;
      if (w.bounded) {
        w.evaluate = false;
        return;
      }
    }
    if (w.evaluate) {
      // The drop's balance bounds the box's other designs, when it has others.
      w.evaluation = evaluate_design(inputs_of(problem_, w.lightest), problem_.requirements, 1,
                                     w.strongest != w.lightest);
      lightest = &w.evaluation;
    } else if (auto found = evaluated_.find(w.lightest); found != evaluated_.end()) {
      lightest = &found->second;
    }
    if (lightest && !lightest->holds && w.strongest != w.lightest) {
      w.bound = bound_of_box(problem_, w.strongest, load_bound(*lightest), drop_bound(*lightest));
      w.bounded = true;
      if (!w.bound.excludes) w.halves = halves_of(w.box);
    }
  }

  void take(const Node& node, NodeWork& w) {
    if (w.evaluate) {
      evaluated_.emplace(w.lightest, w.evaluation);
      findings_.add(w.lightest, w.evaluation);
    }
    if (w.bounded && w.bound.excludes) {
      ++bound_analyses_;
      return;
    }
    const Evaluation& lightest = evaluated_.at(w.lightest);
    // The lightest design of the box holds, or the box holds no other.
    if (lightest.holds || w.strongest == w.lightest) return;
    if (!wanted(node.mass)) return;
    ++bound_analyses_;
    if (!w.bounded) {
      w.bound = bound_of_box(problem_, w.strongest, load_bound(lightest), drop_bound(lightest));
      if (!w.bound.excludes) w.halves = halves_of(node.box);
    }
    if (w.bound.excludes) return;
    for (const Node& half : w.halves) {
      if (wanted(half.mass)) queue_.push(half);
    }
  }

  // The box halved along its longest side; a half without a design is left out.
  std::vector<Node> halves_of(const GridBox& box) const {
    int longest = kDeln;
    double longest_ratio = 0;
    for (int d = kDeln; d < kDimensions; ++d) {
      const auto dimension = static_cast<Dimension>(d);
      if (extent(grid_, box, dimension) == 0) continue;
      const double ratio = grid_.value(box.high, dimension) / grid_.value(box.low, dimension);
      if (ratio > longest_ratio) {
        longest = d;
        longest_ratio = ratio;
      }
    }
    const std::uint32_t middle =
        box.low[longest] + extent(grid_, box, static_cast<Dimension>(longest)) / 2;
    GridBox lower = box, upper = box;
    lower.high[longest] = middle;
    upper.low[longest] = middle + 1;
    std::vector<Node> halves;
    for (const GridBox& half : {lower, upper}) {
      Node node{half, {}, 0};
      if (!lightest_of(grid_, half, node.lightest)) continue;
      node.mass = spring_mass(inputs_of(problem_, node.lightest));
      halves.push_back(node);
    }
    return halves;
  }

  const SizingProblem& problem_;
  const StockGrid& grid_;
  const SearchSettings& settings_;
  std::priority_queue<Node, std::vector<Node>, Later> queue_;
  std::unordered_map<GridDesign, Evaluation, DesignHash> evaluated_;
  Findings findings_;
  std::uint64_t bound_analyses_ = 0;
  const double lowest_load_;

  // The least load any design of a box is designed for, from its lightest design.
  double load_bound(const Evaluation& lightest) const {
    return lightest.result.ending == sweep::DesignEnding::Converged ? lightest.result.PYMAX
                                                                    : lowest_load_;
  }

  // The least ground force any design of a box reaches in the reserve drop: the energy
  // balance of its lightest design's drop, when found.
  static std::optional<double> drop_bound(const Evaluation& lightest) {
    if (!(lightest.drop_balance_load > 0)) return std::nullopt;
    return lightest.drop_balance_load;
  }
};

}  // namespace

SizingAnswer lightest_design(const SizingProblem& problem, const SearchSettings& settings) {
  return BranchAndBound(problem, settings).run();
}

SizingAnswer every_design(const SizingProblem& problem, const SearchSettings& settings) {
  Findings findings;
  const std::uint64_t size = problem.grid.size();
  // A slice at a time, so that the memory stays small and progress can be shown.
  constexpr std::uint64_t kSlice = 4096;
  for (std::uint64_t first = 0; first < size; first += kSlice) {
    std::vector<GridDesign> designs;
    for (std::uint64_t i = first; i < std::min(size, first + kSlice); ++i)
      designs.push_back(problem.grid.design_at(i));
    const std::vector<Evaluation> evaluations =
        evaluate_designs(problem, designs, settings.threads);
    for (std::size_t i = 0; i < designs.size(); ++i) findings.add(designs[i], evaluations[i]);
    if (settings.progress) settings.progress(first + designs.size());
  }
  return findings.answer(size);
}

}  // namespace vimtak::size
