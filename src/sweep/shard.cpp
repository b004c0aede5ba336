/*
 * Arithmetic that maps a grid's designs to one shard and back, and its K/N text.
 */
#include "sweep/shard.h"

#include "sweep/number_reading.h"

namespace vimtak::sweep {

std::uint64_t Shard::count(std::uint64_t designs) const {
  // The guard keeps the unsigned subtraction from wrapping. Shard 2/3 of 10 designs: 8 / 3 + 1 =
  // 3.
  return designs < k ? 0 : (designs - k) / n + 1;
}

std::optional<std::uint64_t> Shard::position(std::uint64_t index) const {
  if (index % n != k - 1) return std::nullopt;
  return index / n;
}

std::string Shard::text() const {
  return std::to_string(k) + "/" + std::to_string(n);
}

std::optional<Shard> read_shard(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint64_t> k = read_whole_number(text.substr(0, slash));
  const std::optional<std::uint64_t> n = read_whole_number(text.substr(slash + 1));
  // K >= 1 and K <= N together rule out N = 0, the divisor above.
  if (!k || !n || *k < 1 || *k > *n) return std::nullopt;
  return Shard{*k, *n};
}

}  // namespace vimtak::sweep
