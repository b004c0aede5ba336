// Sizing problems for the tests: an aircraft, a material, a stock grid and the
// requirements, written as the tool's command line writes them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "size/lightest_design.h"

namespace vimtak::size {

// A text that does not read fails the test with the reader's own message, but EXPECT_TRUE lets the
// test go on. The empty StockRange returned then keeps the failed reading from being dereferenced.
inline StockRange stock(const std::string& text) {
  const tool::Result<StockRange> reading = read_stock_range(text, "--range");
  EXPECT_TRUE(reading) << text << ": " << reading.outcome().message();
  return reading ? *reading : StockRange{};
}

// The defaults are the same five answers that the program tests give on the command line as
// prpos=1 gs=600 skr=10 po=2 parmat=3.
struct Aircraft {
  std::int16_t prpos = 1;
  double gs = 600, skr = 10, po = 2;
  std::int16_t parmat = 3;
};

inline check::CheckInputs aircraft_inputs(const Aircraft& a, const DesignOverrides& own = {}) {
  check::CheckInputs inputs;
  inputs.answers.prpos = a.prpos;
  inputs.answers.gs = a.gs;
  inputs.answers.skr = a.skr;
  inputs.answers.po = a.po;
  inputs.answers.parmat = a.parmat;
  inputs.overrides = own;
  return inputs;
}

inline SizingProblem problem_of(const Aircraft& a, const std::string& thickness,
                                const std::string& width, const Requirements& requirements = {},
                                const DesignOverrides& own = {}, bool uniform_thickness = false,
                                bool uniform_width = false) {
  return SizingProblem{aircraft_inputs(a, own),
                       StockGrid(stock(thickness), stock(width), uniform_thickness, uniform_width),
                       requirements};
}

// Writes a design in the form of the program's table, such as "deln=30 delk=20 bn=90 bk=40". A
// GridDesign holds only indices, so the millimetres come from the grid's texts.
inline std::string design_text(const SizingProblem& p, const GridDesign& d) {
  const StockGrid& g = p.grid;
  return "deln=" + g.text(d, kDeln) + " delk=" + g.text(d, kDelk) + " bn=" + g.text(d, kBn) +
         " bk=" + g.text(d, kBk);
}

}  // namespace vimtak::size
