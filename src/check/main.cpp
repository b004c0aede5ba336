// vimtak-check: how far to trust a design, against the exact beam.
#include <string_view>
#include <vector>

#include "check/check_command.h"
#include "core/program_start.h"

int main(int argc, char** argv) {
  vimtak::start_calculating_program();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return vimtak::check::run_check_program(arguments);
}
