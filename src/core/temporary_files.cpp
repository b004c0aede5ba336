/*
 * Keeps paths in a fixed array of slots, each with a flag that says whether its path counts as
 * listed. Listing takes a spin lock, so two threads cannot claim the same free slot; unlisting
 * only clears the flag. Removal takes no writer lock and leaves the flags as they are.
 */
#include "core/temporary_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace vimtak {
namespace {

struct Slot {
  std::atomic<bool> used{false};
  char path[kMaxTemporaryPath] = {};
};

// Lock-free atomics keep the list readable from a signal handler at any moment.
static_assert(std::atomic<bool>::is_always_lock_free);

std::array<Slot, kMaxTemporaryFiles>& slots() {
  static std::array<Slot, kMaxTemporaryFiles> listed;
  return listed;
}

std::atomic_flag& writer_lock() {
  static std::atomic_flag lock = ATOMIC_FLAG_INIT;
  return lock;
}

}  // namespace

int list_temporary_file(std::string_view path) {
  // 4095 characters and the closing zero just fill a slot.
  if (path.empty() || path.size() >= kMaxTemporaryPath) return -1;
  while (writer_lock().test_and_set(std::memory_order_acquire)) {
  }
  int found = -1;
  for (std::size_t i = 0; i < slots().size(); ++i) {
    Slot& slot = slots()[i];
    if (slot.used.load(std::memory_order_relaxed)) continue;
    std::memcpy(slot.path, path.data(), path.size());
    slot.path[path.size()] = '\0';
    // Set only after the path and its closing zero are in place; the acquire load in
    // remove_temporary_files pairs with this store.
    slot.used.store(true, std::memory_order_release);
    found = static_cast<int>(i);
    break;
  }
  writer_lock().clear(std::memory_order_release);
  return found;
}

void unlist_temporary_file(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= slots().size()) return;
  slots()[static_cast<std::size_t>(slot)].used.store(false, std::memory_order_release);
}

void remove_temporary_files() {
  for (Slot& slot : slots()) {
    if (slot.used.load(std::memory_order_acquire)) ::unlink(slot.path);
  }
}

}  // namespace vimtak
