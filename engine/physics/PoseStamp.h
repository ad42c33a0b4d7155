#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Object;

// Remembers the local position, rotation and scale of an object and of its
// ancestors, so physics can tell whether a world pose may have changed since
// it last looked. The transform's world version answers "nothing on the
// chain changed" at once; only when it moved on are the levels compared, so
// the answer is the same as comparing every level every time.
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
  uint8_t CompareLevels(const Object& object, const Object* stop);
  // Level 0 only, once the chain above is known to be as captured.
  uint8_t CompareOwnLevel(const Object& object);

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
  bool truncated_ = false;  // the chain was deeper than kMaxLevels
  const Object* object_ = nullptr;
  const Object* stop_ = nullptr;
  uint64_t version_ = 0;
  // The parent and its world version at the capture: while both hold, nothing
  // above the object changed (a body written back moves only itself).
  const Object* parent_ = nullptr;
  uint64_t parentVersion_ = 0;
};

}  // namespace engine
