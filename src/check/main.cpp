// vimtak-check: how far to trust a design, against the exact beam.
#include <string_view>
#include <vector>

#include "check/check_command.h"
#include "tool/tool_start.h"

int main(int argc, char** argv) {
  vimtak::tool::start_tool("vimtak-check", vimtak::tool::Arithmetic::Calculating);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return vimtak::check::run_check_program(arguments);
}
