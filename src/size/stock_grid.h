// The stock a spring is cut from: thicknesses and widths on a grid, and the designs
// they make.
//
// A stock range is MIN:MAX:STEP in millimetres, read as the sweep reads a range cell
// (sweep/grid_cell.h): its values are exact decimals, each the number the dialog stores
// for its text, MAX included when it falls on the grid. Here a range must rise: a step
// of 0 or below, or MAX below MIN, is refused.
//
// A design takes its root and wheel-end thickness from the thickness range and its root
// and wheel-end width from the width range. The spring tapers towards the wheel or keeps
// its section: delk <= deln and bk <= bn. `uniform_thickness` fixes delk = deln,
// `uniform_width` bk = bn. A design is held as the four indices into the ranges
// (GridDesign); the grid's order, in which ties are decided, is that of the indices
// deln, delk, bn, bk, the last varying fastest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sweep/grid_cell.h"
#include "tool/outcome.h"

namespace vimtak::size {

// Index of a section answer in GridDesign.
enum Dimension : int { kDeln = 0, kDelk = 1, kBn = 2, kBk = 3 };
inline constexpr int kDimensions = 4;

using GridDesign = std::array<std::uint32_t, kDimensions>;

struct StockRange {
  sweep::CellValues values;
  std::string text;  // as given, for the messages
};

// Reads `text` (MIN:MAX:STEP) given for the option `option` ("--thickness"). A range
// that does not read is bad input; the message names the option and what is wrong.
tool::Result<StockRange> read_stock_range(std::string_view text, std::string_view option);

class StockGrid {
 public:
  StockGrid(StockRange thickness, StockRange width, bool uniform_thickness, bool uniform_width);

  const StockRange& thickness() const { return thickness_; }
  const StockRange& width() const { return width_; }
  bool uniform_thickness() const { return uniform_thickness_; }
  bool uniform_width() const { return uniform_width_; }

  // The number of designs.
  std::uint64_t size() const;
  // Whether the indices make a design of the grid (the taper rules).
  bool contains(const GridDesign& design) const;
  // The value of one section answer, mm.
  double value(const GridDesign& design, Dimension dimension) const;
  std::string text(const GridDesign& design, Dimension dimension) const;
  // The number of values along a dimension.
  std::uint32_t count(Dimension dimension) const;

  // The designs of the grid in its order, from 0 to size() - 1.
  GridDesign design_at(std::uint64_t index) const;

 private:
  StockRange thickness_, width_;
  bool uniform_thickness_, uniform_width_;
};

// A box of the grid: every design whose indices lie within [low, high] dimension by
// dimension and that the grid contains. With a uniform thickness (width) the box's
// delk (bk) range is not used: a design's delk index is its deln index.
struct GridBox {
  GridDesign low, high;
};

// The box of the whole grid.
GridBox whole_grid(const StockGrid& grid);

// The lightest and the strongest design of a box: the one with every index as low,
// and the one with every index as high, as the taper rules allow. Each index is at its
// lowest or highest but for delk (bk), which is raised to deln (bn) or lowered to it.
// False when the box holds no design.
bool lightest_of(const StockGrid& grid, const GridBox& box, GridDesign& design);
bool strongest_of(const StockGrid& grid, const GridBox& box, GridDesign& design);

// The number of index values along `dimension` less one; 0 for delk (bk) with a
// uniform thickness (width).
std::uint32_t extent(const StockGrid& grid, const GridBox& box, Dimension dimension);

}  // namespace vimtak::size
