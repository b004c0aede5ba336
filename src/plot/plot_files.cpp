/*
 * Reads a file whole through C stdio and writes one through `ReplacedFile`, turning error numbers
 * into the system's words.
 */
#include "plot/plot_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/replaced_file.h"

namespace vimtak::plot {
namespace {

IoFailure failure_from_errno() {
  return IoFailure{std::strerror(errno)};
}

}  // namespace

std::variant<std::string, IoFailure> read_whole_file(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return failure_from_errno();
  std::string bytes;
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  // Taken before `fclose`, which may change errno; it's used only if `ferror` reported a fault,
  // since a short read alone just means the end.
  const IoFailure failure = failure_from_errno();
  std::fclose(file);
  if (failed) return failure;
  return bytes;
}

std::optional<IoFailure> write_whole_file(const std::filesystem::path& path,
                                          std::string_view bytes) {
  ReplacedFile picture(path.string());
  int error = picture.open();
  // Each step runs only if those before it returned 0, so a failed write is never committed.
  if (error == 0) error = picture.write(bytes);
  if (error == 0) error = picture.commit();
  if (error == 0) return std::nullopt;
  return IoFailure{std::strerror(error)};
}

}  // namespace vimtak::plot
