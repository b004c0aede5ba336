#include "check/ccx_results.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "check/calculix_deck.h"

namespace vimtak::check {
namespace {

constexpr std::string_view kHeading = "displacements (vx,vy,vz) for set ";
constexpr std::string_view kTime = " and time ";
// ccx prints the step time with 7 significant digits: a block within a unit of the
// last printed digit of the step's end belongs to the end; anything earlier, even
// 0.01 % short of it, is a solve that stopped before the full load.
constexpr double kStepEndTolerance = 1e-6;

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The numbers of a line, all of it; false when anything else stands in it.
bool numbers_of(std::string_view line, std::vector<double>& out) {
  const std::string text(line);
  const char* at = text.c_str();
  out.clear();
  while (true) {
    while (*at == ' ' || *at == '\t') ++at;
    if (*at == '\0') return true;
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    if (end == at || !std::isfinite(value)) return false;
    out.push_back(value);
    at = end;
  }
}

}  // namespace

std::optional<NodeDisplacement> last_displacements(std::string_view dat, std::string_view set) {
  const std::vector<std::string_view> lines = lines_of(dat);
  std::optional<NodeDisplacement> last;
  std::vector<double> numbers;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    if (line.substr(0, kHeading.size()) != kHeading) continue;
    line.remove_prefix(kHeading.size());
    if (line.substr(0, set.size()) != set) continue;
    line.remove_prefix(set.size());
    if (line.substr(0, kTime.size()) != kTime) continue;
    line.remove_prefix(kTime.size());
    // A new block of the set: whatever it holds replaces the one before, so a
    // malformed last block leaves no answer.
    last.reset();
    if (!numbers_of(line, numbers) || numbers.size() != 1) continue;
    const double time = numbers[0];
    std::size_t j = i + 1;
    while (j < lines.size() && blank(lines[j])) ++j;
    if (j >= lines.size() || !numbers_of(lines[j], numbers) || numbers.size() != 4) continue;
    const double node = numbers[0];
    if (node != std::floor(node) || node < 1 || node > 1e9) continue;
    // Exactly one node in the block: the next line is blank or the end of the file.
    if (j + 1 < lines.size() && !blank(lines[j + 1])) continue;
    last = NodeDisplacement{static_cast<int>(node), time, numbers[1], numbers[2], numbers[3]};
    i = j;
  }
  return last;
}

DatProblem read_dat_answer(std::string_view dat, int axle_node, int spring_end_node,
                           double step_end, DatAnswer& answer, std::string& why) {
  struct Wanted {
    const char* set;
    int node;
    NodeDisplacement* into;
  };
  DatAnswer read;
  const Wanted wanted[] = {{kAxleSet, axle_node, &read.axle},
                           {kSpringEndSet, spring_end_node, &read.spring_end}};
  for (const Wanted& w : wanted) {
    const auto found = last_displacements(dat, w.set);
    if (!found) {
      why = std::string("the .dat file holds no displacements of node set ") + w.set;
      return DatProblem::Missing;
    }
    if (found->node != w.node) {
      why = std::string("the displacements of node set ") + w.set +
            " in the .dat file are of node " + std::to_string(found->node) + ", not of node " +
            std::to_string(w.node);
      return DatProblem::Missing;
    }
    if (!(std::fabs(found->time - step_end) <= kStepEndTolerance * step_end)) {
      why = "the solution stopped at " + std::to_string(found->time) + " of the full load";
      return DatProblem::StoppedShort;
    }
    *w.into = *found;
  }
  answer = read;
  return DatProblem::None;
}

}  // namespace vimtak::check
