#pragma once

#include <string>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
struct Keyframe {
  float time = 0;  // seconds from the start of the state
  T value{};
};

// Values of one property of one object over a state's time. The target is a
// child path from the animator's object: "" is the object itself, "a/b" walks down.
template <class T>
struct Track {
  std::string target;
  std::vector<Keyframe<T>> keys;  // sorted by time
  Ease ease = Ease::Linear;       // applied within every segment

  // Holds the first value before the first key and the last after the last.
  T Sample(float time) const {
    if (keys.empty()) return T{};
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
      const Keyframe<T>& b = keys[i];
      if (time >= b.time) continue;
      const Keyframe<T>& a = keys[i - 1];
      float t = (time - a.time) / (b.time - a.time);
      return Lerp(a.value, b.value, ApplyEase(ease, t));
    }
    return keys.back().value;
  }
};

}  // namespace engine
