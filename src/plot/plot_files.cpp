#include "plot/plot_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace vimtak::plot {
namespace {

IoFailure failure_from_errno() {
  return IoFailure{std::strerror(errno)};
}

void remove_if_regular(const std::filesystem::path& path) {
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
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
  const IoFailure failure = failure_from_errno();
  std::fclose(file);
  if (failed) return failure;
  return bytes;
}

std::optional<IoFailure> write_whole_file(const std::filesystem::path& path,
                                          std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return failure_from_errno();
  errno = 0;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  const IoFailure write_failure = failure_from_errno();
  const bool closed = std::fclose(file) == 0;
  const IoFailure close_failure = failure_from_errno();
  if (written && closed) return std::nullopt;
  remove_if_regular(path);
  return written ? close_failure : write_failure;
}

}  // namespace vimtak::plot
