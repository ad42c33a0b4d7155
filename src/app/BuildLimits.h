#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pourfall {

// A developer's outline of the area boards are laid out in. Removes itself
// outside a developer run.
class BuildLimits : public engine::Component {
 public:
  static constexpr engine::Color kOutlineColor{1, 0, 0, 1};

  // Authored, world units.
  engine::Vec3 offset{0, 0, 0};
  engine::Vec2 size{7.15f, 9.15f};

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace pourfall
