// vimtak-sweep: the vimtak calculation over a grid of designs, one CSV row per design.
#include <string_view>
#include <vector>

#include "sweep/sweep_program.h"
#include "tool/tool_start.h"

int main(int argc, char** argv) {
  vimtak::tool::start_tool("vimtak-sweep", vimtak::tool::Arithmetic::Calculating);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return vimtak::sweep::run_sweep(arguments);
}
