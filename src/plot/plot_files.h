// The plotter's two files: the report, read whole, and the picture, written whole.
//
// Failures come back with the system's own words for them ("No such file or
// directory"). A picture that could not be written completely is removed again, so
// a failed write leaves no partial file behind; only a regular file is ever removed,
// never a device or whatever else the path names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vimtak::plot {

struct IoFailure {
  std::string reason;
};

std::variant<std::string, IoFailure> read_whole_file(const std::filesystem::path& path);

// Creates or truncates `path` and writes `bytes` to it.
std::optional<IoFailure> write_whole_file(const std::filesystem::path& path,
                                          std::string_view bytes);

}  // namespace vimtak::plot
