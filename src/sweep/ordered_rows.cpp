/*
 * Hands a row whose turn has come straight to the writer and keeps the others in a map sorted by
 * number.
 */
#include "sweep/ordered_rows.h"

namespace vimtak::sweep {

void OrderedRows::add(std::uint64_t index, std::string row) {
  if (index != next_) {
    waiting_.emplace(index, std::move(row));
    return;
  }
  write_(row);
  ++next_;
  // With 0 written and 2 and 3 waiting, adding 1 writes 1, 2 and 3 and leaves `next_` at 4.
  for (auto first = waiting_.begin(); first != waiting_.end() && first->first == next_;
       first = waiting_.erase(first), ++next_)
    write_(first->second);
}

void OrderedRows::write_waiting() {
  for (const auto& [index, row] : waiting_) write_(row);
  waiting_.clear();
}

}  // namespace vimtak::sweep
