// Rows that finish in any order, passed on in the order of their numbers.
//
// A row is written as soon as every row numbered before it has been; the others wait.
// Only rows finished ahead of a gap are held, so with designs handed out in order the
// rows waiting are never more than the workers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vimtak::sweep {

class OrderedRows {
 public:
  using Writer = std::function<void(std::string_view row)>;
  // The rows numbered before `first` are written already.
  explicit OrderedRows(Writer write, std::uint64_t first = 0)
      : write_(std::move(write)), next_(first) {}

  // Row `index` (each number from `first` on exactly once, in any order).
  void add(std::uint64_t index, std::string row);
  // Writes the rows still waiting behind a gap, in order: for a run cut short.
  void write_waiting();

 private:
  Writer write_;
  std::map<std::uint64_t, std::string> waiting_;
  std::uint64_t next_ = 0;
};

}  // namespace vimtak::sweep
