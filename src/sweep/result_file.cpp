/*
 * Writes and reads the lines that tie a table of results to its grid, and steps through a table's
 * lines. For writing, grid_mark makes the fingerprint, TableSum is fed the table's bytes, and
 * companion_text turns both into lines. For reading, grid_of_file looks for the mark in the
 * table's first line, then in the companion, and on request compares the table with the sum given
 * there. mark_line and read_mark_line must agree on the format, so a change to one needs a change
 * to the other.
 */
#include "sweep/result_file.h"

#include <sys/stat.h>

#include <boost/crc.hpp>
#include <cerrno>
#include <cstdio>

#include "core/version.h"
#include "sweep/number_reading.h"
#include "tool/files.h"

namespace vimtak::sweep {
namespace {

// CRC-64/XZ: the ECMA-182 polynomial, reflected, all ones in and out.
using Crc64 =
    boost::crc_optimal<64, 0x42F0E1EBA9EA3693, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, true, true>;

constexpr std::string_view kMarkStart = "vimtak-sweep ";
constexpr std::string_view kCutShortStart = "cut short: ";
constexpr std::string_view kTableStart = "table ";
// Version 1.1.0 wrote the companion's lines into the result file, as comments.
constexpr std::string_view kCommentOf1_1_0 = "# ";

// Takes the next word (up to a blank) off the front of `text`.
std::string_view next_word(std::string_view& text) {
  // Without a blank, find gives npos, and the minimum makes the rest of the text the word.
  const std::size_t blank = std::min(text.find(' '), text.size());
  const std::string_view word = text.substr(0, blank);
  // One blank goes with the word, so a second blank in a row makes the next word empty, which no
  // keyword matches.
  text.remove_prefix(std::min(blank + 1, text.size()));
  return word;
}

// Upper-case digits are refused: fingerprints are compared as text, and crc64_text writes lower
// case.
bool is_hex_fingerprint(std::string_view text) {
  if (text.size() != 16) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// "vimtak-sweep 1.1.0 grid 3f09c2a81d77e6b4 of 234 designs[ shard K/N]", with its line feed.
std::string mark_line(const GridMark& mark) {
  std::string line = std::string(kMarkStart) + mark.version + " grid " + mark.fingerprint + " of " +
                     std::to_string(mark.designs) + " designs";
  if (!mark.shard.whole()) line += " shard " + mark.shard.text();
  return line + '\n';
}

// The mark of a mark line (without its line feed); nothing when the line is no mark.
std::optional<GridMark> read_mark_line(std::string_view line) {
  // Takes the line apart word by word in the order mark_line writes it; the first word that does
  // not fit ends the reading with nothing.
  if (!line.starts_with(kMarkStart)) return std::nullopt;
  line.remove_prefix(kMarkStart.size());
  GridMark mark;
  mark.version = next_word(line);
  if (mark.version.empty() || next_word(line) != "grid") return std::nullopt;
  mark.fingerprint = next_word(line);
  if (!is_hex_fingerprint(mark.fingerprint) || next_word(line) != "of") return std::nullopt;
  const std::optional<std::uint64_t> designs = read_whole_number(next_word(line));
  if (!designs || next_word(line) != "designs") return std::nullopt;
  mark.designs = *designs;
  // The line may end here, and `mark.shard` then keeps its default.
  if (line.empty()) return mark;
  if (next_word(line) != "shard") return std::nullopt;
  const std::optional<Shard> shard = read_shard(next_word(line));
  // A shard that is the whole grid is refused, because mark_line leaves such a shard out, and so
  // is any text after the shard.
  if (!shard || shard->whole() || !line.empty()) return std::nullopt;
  mark.shard = *shard;
  return mark;
}

// The mark of version 1.1.0's first line (without its line feed).
std::optional<GridMark> read_first_line_of_1_1_0(std::string_view line) {
  if (!line.starts_with(kCommentOf1_1_0)) return std::nullopt;
  return read_mark_line(line.substr(kCommentOf1_1_0.size()));
}

}  // namespace

std::string crc64_text(std::string_view bytes) {
  Crc64 crc;
  crc.process_bytes(bytes.data(), bytes.size());
  // Sixteen digits and the closing zero byte; "%016llx" keeps leading zeros, so the text has the
  // fixed length that is_hex_fingerprint asks for.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(crc.checksum()));  // NOLINT(google-runtime-int)
  return digits;
}

GridMark grid_mark(std::string_view design_file, std::uint64_t designs, const Shard& shard) {
  const std::string version = kVersion;
  std::string marked(design_file);
  // The zero byte marks where the file ends, so that a design file ending in characters of the
  // version does not run together with it.
  marked += '\0';
  marked += version;
  return GridMark{version, crc64_text(marked), designs, shard};
}

std::string describe(const GridMark& mark) {
  return "grid " + mark.fingerprint + " of " + std::to_string(mark.designs) + " designs, version " +
         mark.version;
}

std::string companion_path_of(const std::string& path) {
  return path + ".sweep";
}

void TableSum::add(std::string_view bytes) {
  // Takes up the sum where the last piece left it. The interim remainder is the one before the
  // final inversion, so adding "ab" and then "c" gives the same sum as adding "abc"; storing
  // checksum() here would break that.
  Crc64 crc(remainder_);
  crc.process_bytes(bytes.data(), bytes.size());
  remainder_ = crc.get_interim_remainder();
  size_ += bytes.size();
}

// Changes nothing in the sum, so more bytes can be added after a call.
std::string TableSum::line() const {
  // The remainder reflected and inverted, as Crc64::checksum() gives it.
  const Crc64 crc(remainder_);
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(crc.checksum()));  // NOLINT(google-runtime-int)
  return std::string(kTableStart) + std::to_string(size_) + " bytes crc64 " + digits + '\n';
}

std::string companion_text(const GridMark& mark) {
  return mark_line(mark);
}

std::string companion_text(const GridMark& mark, const TableSum& sum) {
  return mark_line(mark) + sum.line();
}

std::string companion_text(const GridMark& mark, const TableSum& sum, std::uint64_t finished,
                           std::uint64_t total) {
  return companion_text(mark, sum) + std::string(kCutShortStart) + "interrupted after " +
         std::to_string(finished) + " of " + std::to_string(total) + " designs\n";
}

tool::Result<FileGrid> grid_of_file(const std::string& path, std::string_view table,
                                    TableCheck check) {
  // Without a line feed the first line is as long as the table, and is then not taken for a mark:
  // it may have been cut off.
  const std::string_view first_line = table.substr(0, table.find('\n'));
  if (first_line.size() < table.size()) {
    if (const std::optional<GridMark> mark = read_first_line_of_1_1_0(first_line))
      return FileGrid{*mark, true};
  }
  const std::string companion = companion_path_of(path);
  const std::string not_a_result = path + ": not a result file of vimtak-sweep (";
  struct stat info {};
  // Only a companion that does not exist is reported here. Any other failure of stat is left to
  // read_file below, whose outcome gives the reason.
  if (::stat(companion.c_str(), &info) != 0 && errno == ENOENT)
    return tool::Outcome::bad_input(not_a_result + "no " + companion +
                                    " beside it names its grid)");
  const tool::Result<std::string> text = tool::read_file(companion);
  if (!text) return text.outcome();
  std::string_view lines = *text;
  const std::size_t feed = lines.find('\n');
  // The mark has to be ended by a line feed, since a line cut short could still read as a mark,
  // say of the whole grid where " shard 2/7" was lost.
  const std::optional<GridMark> mark =
      feed != std::string_view::npos ? read_mark_line(lines.substr(0, feed)) : std::nullopt;
  if (!mark) return tool::Outcome::bad_input(not_a_result + companion + " names no grid)");
  lines.remove_prefix(feed + 1);
  // A companion that holds the grid's line alone has no sum to compare, so its table passes even
  // when the check is asked for.
  if (check == TableCheck::Checked && lines.starts_with(kTableStart)) {
    TableSum sum;
    sum.add(table);
    const std::string described(lines.substr(0, lines.find('\n') + 1));
    // The line is made anew from the table and compared as text, which settles size and CRC at
    // once. It ties this check to the exact wording of TableSum::line.
    if (described != sum.line()) {
      std::string_view words = std::string_view(described).substr(kTableStart.size());
      return tool::Outcome::bad_input(path + " is not the table that " + companion +
                                      " describes (" +
                                      std::string(words.substr(0, words.find('\n'))) +
                                      "): it was changed or replaced after it was written");
    }
  }
  return FileGrid{*mark, false};
}

// The order of the two tests matters: substr throws when the line is shorter than the prefix to be
// skipped.
bool is_cut_short_line_of_1_1_0(std::string_view line) {
  return line.starts_with(kCommentOf1_1_0) &&
         line.substr(kCommentOf1_1_0.size()).starts_with(kCutShortStart);
}

tool::Result<ResultLines> ResultLines::read(const std::string& path) {
  tool::Result<std::string> bytes = tool::read_file(path);
  if (!bytes) return bytes.outcome();
  return ResultLines(std::move(*bytes));
}

bool ResultLines::next() {
  // `end_offset_` is also where the next line starts. For "ab\ncd" the first call gives "ab" and
  // offset 3, the second "cd" and offset 5 with `ended_` false, the third returns false. A line
  // feed at the very end starts no further empty line, and an empty file has no line at all.
  if (end_offset_ >= bytes_.size()) return false;
  line_at_ = end_offset_;
  const std::size_t feed = bytes_.find('\n', line_at_);
  ended_ = feed != std::string::npos;
  line_size_ = (ended_ ? feed : bytes_.size()) - line_at_;
  end_offset_ = line_at_ + line_size_ + (ended_ ? 1 : 0);
  ++number_;
  return true;
}

std::optional<std::uint64_t> design_number_of(std::string_view row, char separator,
                                              std::uint64_t designs) {
  // A row without a separator is taken whole as its first cell. read_whole_number refuses forms
  // such as "007", so a damaged number is not mistaken for a design.
  const std::optional<std::uint64_t> number =
      read_whole_number(row.substr(0, std::min(row.find(separator), row.size())));
  if (!number || *number < 1 || *number > designs) return std::nullopt;
  return number;
}

std::size_t cell_count(std::string_view row, char separator) {
  // One more than the separators: "7,a,b" has 3 cells, and an empty row counts as one.
  std::size_t count = 1;
  for (char c : row) count += c == separator ? 1 : 0;
  return count;
}

}  // namespace vimtak::sweep
