#pragma once

#include <cstdint>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PoseStamp.h"

// The Box2D side of colliders, seen only inside engine/physics.
namespace engine {

// Room for the Box2D shape a collider builds; each collider uses one of them.
struct ShapeBuffer {
  b2PolygonShape polygon;
  b2CircleShape circle;
};

// Query side: the world shape at the transform last seen.
struct Collider2D::WorldCache {
  PoseStamp stamp;
  uint32_t version = ~0u;
  ShapeBuffer buffer;
  const b2Shape* shape = nullptr;
  b2AABB aabb{};
};

inline const b2AABB& Collider2D::worldAabb() const { return world_->aabb; }

}  // namespace engine
