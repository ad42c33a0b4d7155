#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking down the z axis at the board. Screen points
// are in pixels with the origin at the bottom left, y up; viewport points run
// from (0, 0) at the bottom left to (1, 1) at the top right.
class Camera : public Component {
 public:
  // Half the height of the view, in world units.
  float orthographicSize = 5;

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

  // Half the width of the view, in world units.
  float halfWidth() const;
  float aspect() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
