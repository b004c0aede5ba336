// A shard of a grid: the designs that one of N separate runs computes.
//
// Shard K of N (1 <= K <= N) holds the designs whose 1-based number d has
// (d - 1) mod N = K - 1: design K, K + N, K + 2N, ... (round robin). The partition
// depends on nothing but K, N and the grid's size, so it is the same on every machine,
// and the N shards together hold every design exactly once. Round robin rather than
// blocks because the cost of a design changes smoothly along the grid (thin springs fold
// over in the first trial, thick ones take a hundred trials): neighbouring designs cost
// about the same, so each shard gets an equal share of every part of the grid, and the
// shards' sizes differ by at most one design. A block of the grid could hold only
// cheap or only dear designs.
//
// Within a shard the designs have positions 0, 1, 2, ... in grid order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vimtak::sweep {

struct Shard {
  std::uint64_t k = 1;
  std::uint64_t n = 1;

  bool whole() const { return n == 1; }
  // The number of designs of a grid of `designs` that fall to this shard.
  std::uint64_t count(std::uint64_t designs) const;
  // The 0-based grid index of the design at `position` within the shard.
  std::uint64_t design(std::uint64_t position) const { return k - 1 + position * n; }
  // The position of the design with 0-based grid index `index`, when it falls to the shard.
  std::optional<std::uint64_t> position(std::uint64_t index) const;
  // "2/7".
  std::string text() const;

  friend bool operator==(const Shard&, const Shard&) = default;
};

// Reads "K/N" with 1 <= K <= N; nothing when the text is anything else.
std::optional<Shard> read_shard(std::string_view text);

}  // namespace vimtak::sweep
