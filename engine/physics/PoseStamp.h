#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Object;

// Remembers the local position, rotation and scale of an object and of its
// ancestors, so physics can tell without trigonometry whether a world pose may
// have changed since it last looked. Transforms keep no change counter of
// their own; comparing a few floats per level is far cheaper than recomputing
// world matrices for every body at every step and every query.
class PoseStamp {
 public:
  enum Change : uint8_t {
    kMoved = 1,       // some position, rotation or scale on the chain differs
    kScaled = 2,      // some scale on the chain differs
    kReparented = 4,  // the chain now runs through other objects
  };

  // Compares the chain from `object` up to (not including) `stop`, or up to
  // the root when stop is null, with the last capture, captures it, and
  // returns the changes as a mask of Change bits. The first call reports all.
  uint8_t Refresh(const Object& object, const Object* stop = nullptr);
  // Makes the next Refresh report every change.
  void Invalidate() { depth_ = -1; }

 private:
  struct Level {
    const Object* object;
    Vec3 position;
    float rotation;
    Vec3 scale;
  };
  // Deeper chains always report kMoved | kScaled, so their users recompute
  // world poses each time instead of skipping the work.
  static constexpr int kMaxLevels = 8;

  std::array<Level, kMaxLevels> levels_{};
  int depth_ = -1;
};

}  // namespace engine
