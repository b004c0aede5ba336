// The place a run-time error names: for a stop the program raises itself, the first
// address of the message lies inside the `call` instruction of the stop in the built
// program, as its disassembly shows. (The message names the byte before the return
// address; one byte further would already be the next instruction.)
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "support/program_run.h"

namespace vimtak::testing {
namespace {

namespace fs = std::filesystem;

struct Instruction {
  std::uint64_t length = 0;
  std::string text;  // mnemonic and operands
};

// The program's code as `objdump -d` shows it, by start address.
std::map<std::uint64_t, Instruction> disassembly(const std::string& program) {
  std::map<std::uint64_t, Instruction> code;
  FILE* out = ::popen(("objdump -d --wide " + program).c_str(), "r");
  if (out == nullptr) return code;
  // "    5bf7:\te8 44 4a 00 00       \tcall   a640 <_ZN6vimtak23stop_with_runtime_errorEi>"
  const std::regex line(R"(^\s*([0-9a-f]+):\t((?:[0-9a-f]{2} )+)\s*\t(.*)$)");
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
    std::string text(buffer);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::smatch match;
    if (!std::regex_match(text, match, line)) continue;
    code[std::stoull(match[1], nullptr, 16)] = {static_cast<std::uint64_t>(match[2].length()) / 3,
                                                match[3]};
  }
  EXPECT_EQ(::pclose(out), 0) << "objdump -d " << program;
  return code;
}

// The instruction whose bytes hold `address`.
const Instruction* instruction_holding(const std::map<std::uint64_t, Instruction>& code,
                                       std::uint64_t address) {
  auto after = code.upper_bound(address);
  if (after == code.begin()) return nullptr;
  const auto& [start, instruction] = *std::prev(after);
  return address < start + instruction.length ? &instruction : nullptr;
}

std::uint64_t first_place(const std::string& console) {
  std::smatch match;
  const std::regex message(R"(Runtime error \d+ at \$([0-9A-F]{8})\r\n)");
  EXPECT_TRUE(std::regex_search(console, match, message)) << console;
  return match.empty() ? 0 : std::stoull(match[1], nullptr, 16);
}

TEST(RunErrorPlace, AStopNamesItsCallInTheBuiltProgram) {
  const auto code = disassembly(VIMTAK_BINARY);
  ASSERT_GT(code.size(), 1000u);
  struct Case {
    const char* what;
    std::string input;
    std::function<void(const std::string&)> prepare;
    int status;
  };
  const std::string typical = answer_lines({"1", "600", "10", "2", "3", "20", "12", "60", "40"});
  const Case cases[] = {
      {"an answer that is no number", answer_lines({"x"}), {}, 106},
      {"an integer answer out of range", answer_lines({"40000"}), {}, 201},
      {"a real answer beyond the 64-bit range", answer_lines({"1", "1e400"}), {}, 205},
      {"a report that cannot be written", typical,
       [](const std::string& dir) { fs::create_symlink("/dev/full", dir + "/vimtak.out"); }, 101},
      {"a report that cannot be created", typical,
       [](const std::string& dir) { fs::create_directory(dir + "/vimtak.out"); }, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.prepare = c.prepare;
    const ProgramRun run = run_vimtak(c.input, options);
    EXPECT_EQ(run.status, c.status);
    const std::uint64_t place = first_place(run.console);
    const Instruction* at = instruction_holding(code, place);
    ASSERT_NE(at, nullptr) << std::hex << place << " lies in no instruction";
    EXPECT_EQ(at->text.rfind("call", 0), 0u) << at->text;
    EXPECT_NE(at->text.find("<_ZN6vimtak23stop_with_runtime_errorEi>"), std::string::npos)
        << at->text;
  }
}

}  // namespace
}  // namespace vimtak::testing
