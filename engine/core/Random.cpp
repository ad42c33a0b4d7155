#include "engine/core/Random.h"

namespace engine {

// PCG32 (XSH RR): small, fast and well distributed.
void Random::Seed(uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int n) {
  if (n <= 0) return 0;
  // Rejection sampling removes the modulo bias.
  auto bound = static_cast<uint32_t>(n);
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = NextU32();
    if (r >= threshold) return static_cast<int>(r % bound);
  }
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  int64_t span = static_cast<int64_t>(max) - min;
  if (span > INT32_MAX) {
    // Very wide ranges: combine two draws.
    uint64_t r = (static_cast<uint64_t>(NextU32()) << 32) | NextU32();
    return static_cast<int>(min + static_cast<int64_t>(r % static_cast<uint64_t>(span)));
  }
  return min + Range(static_cast<int>(span));
}

float Random::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Random::Range(float a, float b) {
  float v = a + (b - a) * Value();
  // Rounding can step just past an end; keep the range closed.
  float lo = a < b ? a : b, hi = a < b ? b : a;
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace engine
