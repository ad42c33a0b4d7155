/*
 * Answers with the cheapest check that suffices: an equal world version returns 0, an unchanged
 * parent limits the comparison to the object itself, and otherwise the chain is walked.
 * Differences found are stored as the new baseline for the next call. A different object or stop
 * forces the walk.
 */
#include "engine/physics/PoseStamp.h"

#include "engine/core/Object.h"

namespace engine {

uint8_t PoseStamp::Refresh(const Object& object, const Object* stop) {
  uint64_t version = object.transform.worldVersion();
  const bool same = depth_ >= 0 && !truncated_ && object_ == &object && stop_ == stop;
  if (same && version_ == version) return 0;
  const Object* parent = object.parent();
  const uint64_t parentVersion = parent && parent != stop ? parent->transform.worldVersion() : 0;
  version_ = version;
  // Depth 0 means object was itself the stop, so levels_[0] holds no capture to compare with.
  if (same && depth_ >= 1 && parent == parent_ && parentVersion == parentVersion_) return CompareOwnLevel(object);
  object_ = &object;
  stop_ = stop;
  parent_ = parent;
  parentVersion_ = parentVersion;
  return CompareLevels(object, stop);
}

uint8_t PoseStamp::CompareOwnLevel(const Object& object) {
  const Transform& t = object.transform;
  Level& level = levels_[0];
  bool moved = level.position != t.localPosition() || level.rotation != t.localRotation();
  bool scaled = level.scale != t.localScale();
  if (!moved && !scaled) return 0;
  level = {&object, t.localPosition(), t.localRotation(), t.localScale()};
  return scaled ? kMoved | kScaled : kMoved;
}

uint8_t PoseStamp::CompareLevels(const Object& object, const Object* stop) {
  truncated_ = false;
  constexpr uint8_t kAll = kMoved | kScaled | kReparented;
  uint8_t changes = 0;
  int i = 0;
  for (const Object* o = &object; o && o != stop; o = o->parent(), ++i) {
    if (i == kMaxLevels) {
      // Too deep to remember: the rest may have moved or scaled. (Moving
      // such a chain under another parent up there goes unnoticed.)
      changes |= kMoved | kScaled;
      // Keeps Refresh from taking its shortcuts next time, even at an equal version.
      truncated_ = true;
      break;
    }
    const Transform& t = o->transform;
    Vec3 position = t.localPosition();
    float rotation = t.localRotation();
    Vec3 scale = t.localScale();
    Level& level = levels_[i];
    if (i < depth_ && level.object == o) {
      bool moved = level.position != position || level.rotation != rotation;
      bool scaled = level.scale != scale;
      if (!moved && !scaled) continue;  // the common case: nothing to write either
      changes |= scaled ? kMoved | kScaled : kMoved;
    } else {
      // Later levels only add bits, so this full mask survives the loop.
      changes = kAll;
    }
    level = {o, position, rotation, scale};
  }
  // Catches a chain that only got shorter: from three levels to two, both remaining levels can
  // match, yet 2 != 3. After Invalidate, -1 differs from any count.
  if (i != depth_) changes = kAll;
  depth_ = i;
  return changes;
}

}  // namespace engine
