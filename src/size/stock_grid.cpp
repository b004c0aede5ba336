/*
 * Converts between designs held as indices and the millimetres, texts and order of the stock.
 * read_stock_range refuses falling ranges and sizes of 0 or below, and the rest leans on that: as
 * values rise with the index, the taper rules and the ends of a box are worked out on indices
 * alone. StockGrid numbers the pairs of root and wheel end in each range and combines the two
 * numberings. A GridBox is a plain rectangle of indices that may cover untapered combinations,
 * which lightest_of and strongest_of steer clear of.
 */
#include "size/stock_grid.h"

#include <algorithm>

namespace vimtak::size {

tool::Result<StockRange> read_stock_range(std::string_view text, std::string_view option) {
  const std::string named = std::string(option) + " \"" + std::string(text) + "\"";
  // Counting the colons first refuses `5` or `5:60` with the expected form named, before read_cell
  // judges the numbers.
  if (std::count(text.begin(), text.end(), ':') != 2)
    return tool::Outcome::bad_input(named + " is not a range MIN:MAX:STEP");
  const tool::Result<sweep::CellValues> cell = sweep::read_cell(text, sweep::CellKind::Real);
  if (!cell) return tool::Outcome::bad_input(named + ": " + cell.outcome().message());
  const sweep::CellValues& values = *cell;
  const std::string_view step = text.substr(text.rfind(':') + 1);
  // The sign is taken from the step's text: 60:5:-0.5 is refused, as a falling range would set the
  // index order against the sizes.
  if (!step.empty() && step.front() == '-')
    return tool::Outcome::bad_input(named +
                                    " runs downwards; give it as MIN:MAX with a step above 0");
  // The range rises, so testing its first value covers the others.
  if (values.value(0) <= 0)
    return tool::Outcome::bad_input(named + " starts at " + values.text(0) +
                                    " mm; a section needs more than 0");
  return StockRange{values, std::string(text)};
}

StockGrid::StockGrid(StockRange thickness, StockRange width, bool uniform_thickness,
                     bool uniform_width)
    : thickness_(std::move(thickness)),
      width_(std::move(width)),
      uniform_thickness_(uniform_thickness),
      uniform_width_(uniform_width) {}

namespace {

std::uint64_t pairs(std::uint64_t n, bool uniform) {
  // The sum 1 + 2 + ... + n: three values make 6 pairs. One of the two factors is even, so the
  // division is exact.
  return uniform ? n : n * (n + 1) / 2;
}

}  // namespace

std::uint64_t StockGrid::size() const {
  return pairs(thickness_.values.count(), uniform_thickness_) *
         pairs(width_.values.count(), uniform_width_);
}

std::uint32_t StockGrid::count(Dimension dimension) const {
  // Relies on the order of Dimension, where both thicknesses come before both widths.
  const StockRange& range = dimension <= kDelk ? thickness_ : width_;
  return static_cast<std::uint32_t>(range.values.count());
}

bool StockGrid::contains(const GridDesign& d) const {
  // Only the root indices are tested against the counts; a wheel end that passes the taper test is
  // at most its root and so in range too.
  if (d[kDeln] >= count(kDeln) || d[kBn] >= count(kBn)) return false;
  const bool thickness = uniform_thickness_ ? d[kDelk] == d[kDeln] : d[kDelk] <= d[kDeln];
  const bool width = uniform_width_ ? d[kBk] == d[kBn] : d[kBk] <= d[kBn];
  return thickness && width;
}

double StockGrid::value(const GridDesign& design, Dimension dimension) const {
  const StockRange& range = dimension <= kDelk ? thickness_ : width_;
  return range.values.value(design[dimension]);
}

std::string StockGrid::text(const GridDesign& design, Dimension dimension) const {
  const StockRange& range = dimension <= kDelk ? thickness_ : width_;
  return range.values.text(design[dimension]);
}

GridDesign StockGrid::design_at(std::uint64_t index) const {
  // A root index i has i + 1 wheel-end indices below or at it (one when uniform).
  const std::uint64_t widths = pairs(width_.values.count(), uniform_width_);
  // Thickness pairs vary slowest. With two thicknesses and two widths, neither uniform, widths is
  // 3 and index 4 gives pairs 1 and 1, the design {1, 0, 1, 0}. The index must be below size().
  std::uint64_t thickness_pair = index / widths;
  std::uint64_t width_pair = index % widths;
  GridDesign d{};
  auto split = [](std::uint64_t pair, bool uniform, std::uint32_t& root, std::uint32_t& end) {
    if (uniform) {
      root = end = static_cast<std::uint32_t>(pair);
      return;
    }
    std::uint32_t i = 0;
    // Takes off the pairs of each smaller root in turn: pair 4 becomes 3, then 1, which leaves
    // root 2 and wheel end 1.
    while (pair > i) {
      pair -= i + 1;
      ++i;
    }
    root = i;
    end = static_cast<std::uint32_t>(pair);
  };
  split(thickness_pair, uniform_thickness_, d[kDeln], d[kDelk]);
  split(width_pair, uniform_width_, d[kBn], d[kBk]);
  return d;
}

GridBox whole_grid(const StockGrid& grid) {
  GridBox box{};
  box.high = {grid.count(kDeln) - 1, grid.count(kDelk) - 1, grid.count(kBn) - 1,
              grid.count(kBk) - 1};
  if (grid.uniform_thickness()) box.high[kDelk] = 0;
  if (grid.uniform_width()) box.high[kBk] = 0;
  return box;
}

namespace {

// One pair of dimensions (root, wheel end) of a box, at its low or high end.
bool pair_end(const GridBox& box, Dimension root, Dimension end, bool uniform, bool high,
              GridDesign& design) {
  if (uniform) {
    design[root] = design[end] = high ? box.high[root] : box.low[root];
    return true;
  }
  // The wheel end is at most the root.
  if (box.low[end] > box.high[root]) return false;
  if (high) {
    design[root] = box.high[root];
    design[end] = std::min(box.high[end], box.high[root]);
  } else {
    // The root is raised to the wheel end's low where needed: roots 2 to 8 with wheel ends from 5
    // give 5 and 5. The test above keeps the raised root inside the box.
    design[root] = std::max(box.low[root], box.low[end]);
    design[end] = box.low[end];
  }
  return true;
}

bool box_end(const StockGrid& grid, const GridBox& box, bool high, GridDesign& design) {
  // When the widths fail, the thickness pair is already written, so design may be used only after
  // a true result.
  return pair_end(box, kDeln, kDelk, grid.uniform_thickness(), high, design) &&
         pair_end(box, kBn, kBk, grid.uniform_width(), high, design);
}

}  // namespace

bool lightest_of(const StockGrid& grid, const GridBox& box, GridDesign& design) {
  return box_end(grid, box, false, design);
}

bool strongest_of(const StockGrid& grid, const GridBox& box, GridDesign& design) {
  return box_end(grid, box, true, design);
}

std::uint32_t extent(const StockGrid& grid, const GridBox& box, Dimension dimension) {
  if (dimension == kDelk && grid.uniform_thickness()) return 0;
  if (dimension == kBk && grid.uniform_width()) return 0;
  // The indices are unsigned, so low must not exceed high; a box one index wide gives 0.
  return box.high[dimension] - box.low[dimension];
}

}  // namespace vimtak::size
