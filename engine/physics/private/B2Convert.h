#pragma once

#include <box2d/b2_math.h>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

// Small conversions between the engine's math types and Box2D's, used only
// inside engine/physics.
namespace engine {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 ToVec2(const b2Vec2& v) { return {v.x, v.y}; }

// Queries keep their shapes in world coordinates and test them unmoved.
inline b2Transform IdentityTransform() {
  b2Transform t;
  t.SetIdentity();
  return t;
}

// The mask bit of a layer; layers outside 0..31 match no mask.
inline LayerMask LayerBit(int layer) { return layer >= 0 && layer < Layers::kCount ? 1u << layer : 0u; }

}  // namespace engine
