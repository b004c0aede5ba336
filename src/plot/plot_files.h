// The plotter's two files: the report, read whole, and the picture, written whole.
//
// Failures come back with the system's own words for them ("No such file or
// directory"). The picture is written to a temporary file beside it and renamed over
// it once complete, so a failed write leaves an existing picture untouched and no
// partial file behind.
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

// Replaces `path` (or creates it) with a file holding `bytes`.
std::optional<IoFailure> write_whole_file(const std::filesystem::path& path,
                                          std::string_view bytes);

}  // namespace vimtak::plot
