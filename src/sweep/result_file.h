// The result file as a whole: its first line, which says what grid the rows belong to,
// and a reader that goes through an existing file line by line.
//
// The first line is a comment:
//
//   # vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs
//   # vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 2/7
//
// The grid's fingerprint is the CRC-64 (the polynomial of ECMA-182, as xz uses it) of the
// design file's bytes followed by the program's version: files of one grid, written by
// one version, have the same fingerprint on every machine; another design file, or
// another version (which may compute or write differently), gives another. The number
// of designs is that of the whole grid; a shard's file names its shard. Then follow the
// header and the rows (sweep/result_table.h), and, in a run cut short, the line
// "# cut short: ...".
//
// The reader stops at nothing: it hands over every line with its number and says
// whether the line was ended by a line feed, so that a caller can tell a row cut off by
// a kill or a full disk from a whole one.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "sweep/shard.h"

namespace vimtak::sweep {

struct GridMark {
  std::string version;
  std::string fingerprint;  // 16 hexadecimal digits
  std::uint64_t designs = 0;
  Shard shard;

  // The same grid and version, whatever the shard.
  bool same_grid(const GridMark& other) const {
    return version == other.version && fingerprint == other.fingerprint && designs == other.designs;
  }
  friend bool operator==(const GridMark&, const GridMark&) = default;
};

// The CRC-64/XZ of `bytes` in 16 lower-case hexadecimal digits.
std::string crc64_text(std::string_view bytes);

// The mark of a grid read from `design_file` (its bytes), by this program's version.
GridMark grid_mark(std::string_view design_file, std::uint64_t designs, const Shard& shard);

// The first line, with its line feed.
std::string first_line(const GridMark& mark);
// The mark of a first line (without its line feed); nothing when the line is no mark.
std::optional<GridMark> read_first_line(std::string_view line);
// "grid 3f09c2a81d77e6b4 of 234 designs, version 1.1.0".
std::string describe(const GridMark& mark);

// Whether `line` is the last line of a run cut short.
bool is_cut_short_line(std::string_view line);

// An existing result file, line by line.
class ResultLines {
 public:
  explicit ResultLines(const std::string& path) : in_(path, std::ios::binary) {}

  bool opened() const { return in_.is_open(); }
  // The next line without its line feed; false at the end of the file.
  bool next();
  const std::string& line() const { return line_; }
  int number() const { return number_; }
  // Whether the line was ended by a line feed (only the file's last line may lack one).
  bool ended() const { return ended_; }
  // The offset of the byte after the line (and its line feed).
  std::uint64_t end_offset() const { return end_offset_; }
  // Whether reading failed other than by reaching the end.
  bool failed() const { return in_.bad(); }

 private:
  std::ifstream in_;
  std::string line_;
  int number_ = 0;
  bool ended_ = false;
  std::uint64_t end_offset_ = 0;
};

// The design number (1-based) in the first cell of a row; nothing when the first cell is
// not a whole number from 1 to `designs`.
std::optional<std::uint64_t> design_number_of(std::string_view row, char separator,
                                              std::uint64_t designs);

// The number of cells of a row.
std::size_t cell_count(std::string_view row, char separator);

}  // namespace vimtak::sweep
