// vimtak-drop: the drop test of one leg, simulated.
#include <string_view>
#include <vector>

#include "drop/drop_command.h"
#include "tool/tool_start.h"

int main(int argc, char** argv) {
  vimtak::tool::start_tool("vimtak-drop", vimtak::tool::Arithmetic::Calculating);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return vimtak::drop::run_drop_program(arguments);
}
