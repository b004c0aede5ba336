#include "sweep/result_file.h"

#include <boost/crc.hpp>
#include <cstdio>

#include "core/version.h"
#include "sweep/number_reading.h"

namespace vimtak::sweep {
namespace {

// CRC-64/XZ: the ECMA-182 polynomial, reflected, all ones in and out.
using Crc64 =
    boost::crc_optimal<64, 0x42F0E1EBA9EA3693, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, true, true>;

constexpr std::string_view kMarkStart = "# vimtak-sweep ";

// Takes the next word (up to a blank) off the front of `text`.
std::string_view next_word(std::string_view& text) {
  const std::size_t blank = std::min(text.find(' '), text.size());
  const std::string_view word = text.substr(0, blank);
  text.remove_prefix(std::min(blank + 1, text.size()));
  return word;
}

bool is_hex_fingerprint(std::string_view text) {
  if (text.size() != 16) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string crc64_text(std::string_view bytes) {
  Crc64 crc;
  crc.process_bytes(bytes.data(), bytes.size());
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(crc.checksum()));  // NOLINT(google-runtime-int)
  return digits;
}

GridMark grid_mark(std::string_view design_file, std::uint64_t designs, const Shard& shard) {
  const std::string version = kVersion;
  std::string marked(design_file);
  marked += '\0';
  marked += version;
  return GridMark{version, crc64_text(marked), designs, shard};
}

std::string first_line(const GridMark& mark) {
  std::string line = std::string(kMarkStart) + mark.version + " grid " + mark.fingerprint + " of " +
                     std::to_string(mark.designs) + " designs";
  if (!mark.shard.whole()) line += " shard " + mark.shard.text();
  return line + '\n';
}

std::optional<GridMark> read_first_line(std::string_view line) {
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
  if (line.empty()) return mark;
  if (next_word(line) != "shard") return std::nullopt;
  const std::optional<Shard> shard = read_shard(next_word(line));
  if (!shard || shard->whole() || !line.empty()) return std::nullopt;
  mark.shard = *shard;
  return mark;
}

std::string describe(const GridMark& mark) {
  return "grid " + mark.fingerprint + " of " + std::to_string(mark.designs) + " designs, version " +
         mark.version;
}

bool is_cut_short_line(std::string_view line) {
  return line.starts_with("# cut short: ");
}

bool ResultLines::next() {
  if (!std::getline(in_, line_)) return false;
  ++number_;
  ended_ = !in_.eof();
  end_offset_ += line_.size() + (ended_ ? 1 : 0);
  return true;
}

std::optional<std::uint64_t> design_number_of(std::string_view row, char separator,
                                              std::uint64_t designs) {
  const std::optional<std::uint64_t> number =
      read_whole_number(row.substr(0, std::min(row.find(separator), row.size())));
  if (!number || *number < 1 || *number > designs) return std::nullopt;
  return number;
}

std::size_t cell_count(std::string_view row, char separator) {
  std::size_t count = 1;
  for (char c : row) count += c == separator ? 1 : 0;
  return count;
}

}  // namespace vimtak::sweep
