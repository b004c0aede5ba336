// vimtak-plot: the picture of a leg from the report file of a `vimtak` run.
#include <string_view>
#include <vector>

#include "plot/plot_command.h"
#include "tool/tool_start.h"

int main(int argc, char** argv) {
  vimtak::tool::start_tool("vimtak-plot", vimtak::tool::Arithmetic::FilesOnly);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return vimtak::plot::run_plot(arguments);
}
