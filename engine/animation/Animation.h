#pragma once

namespace engine {

// Placeholder until the animation module lands.
class Animation {
 public:
  void Advance(float dt) { (void)dt; }
};

}  // namespace engine
