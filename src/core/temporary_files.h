// The temporary files a program has open at this moment, for removal on a stop signal.
//
// A file written beside its target and renamed over it once complete (ReplacedFile) is
// listed here from its creation until it is renamed or removed. When a stop signal
// ends the program (Ctrl-C, SIGTERM from a scheduler, a hang-up), its handler calls
// `remove_temporary_files`, which only unlinks and is safe inside a signal handler, so
// that no hidden half-written file stays behind. Named partial files that a later run
// continues are not listed: they are meant to stay.
//
// The list holds at most kMaxTemporaryFiles paths at once, each shorter than
// kMaxTemporaryPath; a path that does not fit is not listed (it is still removed on
// every failure that the program sees itself).
#pragma once

#include <cstddef>
#include <string_view>

namespace vimtak {

inline constexpr std::size_t kMaxTemporaryFiles = 32;
inline constexpr std::size_t kMaxTemporaryPath = 4096;

// Lists `path`; returns its slot, or -1 when it could not be listed.
int list_temporary_file(std::string_view path);
// Takes the file of `slot` off the list (after its rename or removal); -1 is ignored.
void unlist_temporary_file(int slot);
// Unlinks every listed file. Async-signal-safe.
void remove_temporary_files();

}  // namespace vimtak
