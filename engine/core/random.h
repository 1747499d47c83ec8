// One seedable generator for the whole game: a seed makes a run repeatable.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  /// A whole number drawn uniformly from [lo, hi], both bounds included. Swapped
  /// bounds are put in order.
  int Range(int lo, int hi);
  /// A float drawn uniformly from [lo, hi).
  float Range(float lo, float hi);
  /// A float drawn uniformly from [0, 1).
  float Value();
  /// The next raw 64-bit output.
  std::uint64_t Next();

 private:
  std::uint64_t state_[4];
};

}  // namespace engine
