// vimtak-size: the lightest leaf spring of a stock grid that holds.
#include <string_view>
#include <vector>

#include "size/size_command.h"
#include "tool/tool_start.h"

int main(int argc, char** argv) {
  vimtak::tool::start_tool("vimtak-size", vimtak::tool::Arithmetic::Calculating);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return vimtak::size::run_size_program(arguments);
}
