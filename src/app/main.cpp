// vimtak: preliminary design of a leaf-spring main landing-gear leg.
#include <unistd.h>

#include "app/run.h"
#include "core/program_start.h"
#include "core/run_error.h"

int main() {
  vimtak::start_calculating_program();
  vimtak::enable_floating_point_stop();
  vimtak::AnswerReader answers(STDIN_FILENO);
  vimtak::Console console(STDOUT_FILENO);
  return vimtak::run_calculation(answers, console);
}
