#pragma once

#include <cstdint>

namespace engine {

// The one seedable uniform generator every random draw goes through. Its own
// arithmetic (no standard distributions) so a seed replays identically on
// every standard library.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  // Uniform integer in [0, n); 0 when n <= 0.
  int Range(int n);
  // Uniform integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // Uniform float in the closed range [a, b].
  float Range(float a, float b);
  // Uniform float in [0, 1].
  float Value();

  uint32_t NextU32();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
  uint64_t seed_ = 0;
};

}  // namespace engine
