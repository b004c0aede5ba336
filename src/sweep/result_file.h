// The result file as a whole: a plain CSV table (the header, then one row per design),
// the small companion file beside it that says what grid the rows belong to, and a
// reader that goes through an existing file line by line.
//
// The companion of FILE is FILE.sweep. Its first line names the grid:
//
//   vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs
//   vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs shard 2/7
//
// The companion of a finished file (the sweep's, the merge's) then gives the table's size
// and CRC-64, so that a table changed or replaced after it was written (saved by a
// spreadsheet, copied from another study) is told from the one that the companion
// describes:
//
//   table 4286 bytes crc64 5c1e0d3f6a2b9e11
//
// and, after a run cut short, a last line says so ("cut short: interrupted after 12 of
// 234 designs"). The companion of a partial file, which grows, names the grid alone.
// The grid's fingerprint is the CRC-64 (the polynomial of ECMA-182, as xz
// uses it) of the design file's bytes followed by the program's version: files of one
// grid, written by one version, have the same fingerprint on every machine; another
// design file, or another version (which may compute or write differently), gives
// another. The number of designs is that of the whole grid; a shard's file names its
// shard. Rows written to standard output have no companion.
//
// Version 1.1.0 wrote the same line, behind "# ", as the file's own first line, and a
// last line "# cut short: ..." after a run cut short. Such a file is still read: its
// first line names its grid, whatever lies beside it.
//
// The reader stops at nothing: it hands over every line with its number and says
// whether the line was ended by a line feed, so that a caller can tell a row cut off by
// a kill or a full disk from a whole one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sweep/shard.h"
#include "tool/outcome.h"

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

// "grid 3f09c2a81d77e6b4 of 234 designs, version 1.1.0".
std::string describe(const GridMark& mark);

// The size and CRC-64 of a table's bytes, added up piece by piece as they are written.
class TableSum {
 public:
  void add(std::string_view bytes);
  // "table 4286 bytes crc64 5c1e0d3f6a2b9e11", with its line feed.
  std::string line() const;

 private:
  std::uint64_t size_ = 0;
  std::uint64_t remainder_ = ~std::uint64_t{0};  // the CRC's, before its last step
};

// The companion of the result file at `path`: `path`.sweep.
std::string companion_path_of(const std::string& path);
// The companion's text: of a partial file, the grid's line alone.
std::string companion_text(const GridMark& mark);
// Of a finished table of `sum`; for a run cut short after `finished` of `total` designs,
// with the line that says so.
std::string companion_text(const GridMark& mark, const TableSum& sum);
std::string companion_text(const GridMark& mark, const TableSum& sum, std::uint64_t finished,
                           std::uint64_t total);

// How a result file names its grid.
struct FileGrid {
  GridMark mark;
  bool in_first_line = false;  // a file of version 1.1.0: its first line is the mark
};
// Whether the companion's size and CRC, where it gives them, must be those of the table:
// for --merge, which has nothing else to hold the rows against. --resume holds every
// row against the design file instead, and mends what it finds damaged.
enum class TableCheck { Checked, Unchecked };

// The grid of the result file at `path`, whose bytes are `table`: its first line when
// that is a mark of version 1.1.0, else its companion's. A file that names no grid so is
// a BadInput failure:
//   "r.csv: not a result file of vimtak-sweep (no r.csv.sweep beside it names its grid)"
//   "r.csv: not a result file of vimtak-sweep (r.csv.sweep names no grid)"
//   "r.csv is not the table that r.csv.sweep describes (4286 bytes crc64 5c1e0d3f6a2b9e11):
//    it was changed or replaced after it was written"
// and a companion that exists and cannot be read a Failed one, "cannot read r.csv.sweep:
// REASON".
tool::Result<FileGrid> grid_of_file(const std::string& path, std::string_view table,
                                    TableCheck check);

// Whether `line` is version 1.1.0's last line of a run cut short.
bool is_cut_short_line_of_1_1_0(std::string_view line);

// An existing result file, read whole, line by line.
class ResultLines {
 public:
  // "cannot read PATH: REASON" when the file cannot be read.
  static tool::Result<ResultLines> read(const std::string& path);
  explicit ResultLines(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const { return bytes_; }
  // The next line without its line feed; false at the end of the file.
  bool next();
  std::string_view line() const { return std::string_view(bytes_).substr(line_at_, line_size_); }
  int number() const { return number_; }
  // Whether the line was ended by a line feed (only the file's last line may lack one).
  bool ended() const { return ended_; }
  // The offset of the byte after the line (and its line feed).
  std::uint64_t end_offset() const { return end_offset_; }

 private:
  std::string bytes_;
  std::size_t line_at_ = 0;
  std::size_t line_size_ = 0;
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
