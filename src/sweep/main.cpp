// vimtak-sweep: the vimtak calculation over a grid of designs, one CSV row per design.
#include <string_view>
#include <vector>

#include "core/program_start.h"
#include "sweep/sweep_program.h"

int main(int argc, char** argv) {
  vimtak::start_calculating_program();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return vimtak::sweep::run_sweep(arguments);
}
