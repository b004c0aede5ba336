// tool_probe MODE ...: a small tool on the tools' floor, for the tests of that floor.
//
//   tool_probe hold TARGET      starts as a tool, opens TARGET's replacement (a hidden
//                               temporary beside it), writes to it, prints the
//                               temporary's path on standard output and waits for a
//                               signal
//   tool_probe output BYTES     writes BYTES bytes to standard output through the
//                               tools' writer and ends with the tools' status
//   tool_probe files BYTES PATH...  replaces each PATH with BYTES bytes
//   tool_probe run PROGRAM ARGUMENT...  runs PROGRAM as a child, as a tool runs a
//                               solver, and ends with the child's status
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/replaced_file.h"
#include "tool/child_process.h"
#include "tool/files.h"
#include "tool/messages.h"
#include "tool/tool_start.h"

int main(int argc, char** argv) {
  using namespace vimtak;
  tool::start_tool("tool_probe", tool::Arithmetic::FilesOnly);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 2 && arguments[0] == "hold") {
    ReplacedFile file(arguments[1]);
    if (file.open() != 0 || file.write("partial") != 0) return 1;
    const std::string line = file.written_path() + "\n";
    if (!tool::write_output(line)) return 1;
    for (;;) ::pause();
  }
  if (arguments.size() == 2 && arguments[0] == "output") {
    const std::string text(std::strtoul(arguments[1].c_str(), nullptr, 10), 'x');
    return tool::finish(tool::write_output(text));
  }
  if (arguments.size() >= 3 && arguments[0] == "files") {
    const std::string text(std::strtoul(arguments[1].c_str(), nullptr, 10), 'x');
    std::vector<tool::FileContents> files;
    for (std::size_t i = 2; i < arguments.size(); ++i) files.push_back({arguments[i], text});
    return tool::finish(tool::replace_files(files));
  }
  if (arguments.size() >= 2 && arguments[0] == "run") {
    const std::vector<std::string> words(arguments.begin() + 1, arguments.end());
    tool::Result<tool::ChildProcess> child =
        tool::ChildProcess::start([&]() -> int { tool::exec_in_child(words[0], words); });
    if (!child) return tool::finish(child.outcome());
    return child->wait().shell_status();
  }
  return 125;
}
