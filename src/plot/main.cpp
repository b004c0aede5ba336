// vimtak-plot: the picture of a leg from the report file of a `vimtak` run.
#include <iostream>
#include <string_view>
#include <vector>

#include "core/program_start.h"
#include "plot/plot_command.h"

int main(int argc, char** argv) {
  vimtak::ignore_file_size_signal();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return vimtak::plot::run_plot(arguments, std::cout, std::cerr);
}
