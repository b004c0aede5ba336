// sweep_manual_columns FILE: writes the manual page's list of the result columns
// (sweep/manual_columns.h) into FILE, for the build.
#include <string>

#include "sweep/manual_columns.h"
#include "tool/files.h"
#include "tool/messages.h"

int main(int argc, char** argv) {
  namespace tool = vimtak::tool;
  tool::set_program_name("sweep_manual_columns");
  if (argc != 2) return tool::finish(tool::Outcome::bad_input("usage: sweep_manual_columns FILE"));
  const tool::Result<std::string> text = vimtak::sweep::manual_columns();
  return tool::finish(text ? tool::replace_file(argv[1], *text) : text.outcome());
}
