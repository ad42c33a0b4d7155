#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PoseStamp.h"

class b2Fixture;
class b2Shape;
struct b2AABB;

namespace engine {

class Object;
class Physics2D;
class Rigidbody2D;

namespace detail {
struct StaticBody;
}

// An axis-aligned box in world units.
struct Bounds2D {
  Vec2 min;
  Vec2 max;

  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an object sits in some frame (the world, or the frame of the body it
// is part of): position, rotation in radians, and its lossy scale.
struct ShapePose {
  Vec2 position;
  float angle = 0;
  Vec2 scale{1, 1};
};
ShapePose WorldPose(const Object& object);
// The pose of `object` in the frame of `frame` (position and rotation only;
// the scale stays the object's lossy scale, which the shape bakes in).
ShapePose RelativePose(const Object& object, const Object& frame);

// Room for the shape a collider builds (engine/physics/private).
struct ShapeBuffer;

// A 2D shape on an object, for queries and, when enabled on an active object,
// for the simulation. It follows its object's world position, z rotation and
// lossy scale. A collider under an object with a Rigidbody2D (itself or an
// ancestor, the nearest wins) moves with that body; any other collider is
// static and follows its transform at each physics step.
class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  // Centre of the shape in the object's local space, before its scale.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  // Triggers are found by queries and sense overlaps, but push nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // A collider that is not simulated is seen by queries only: it has no
  // fixture in the simulation, so it touches nothing, adds no mass and costs
  // no broadphase work when it moves. For sensors nothing listens to.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // The body this collider moves with: the nearest Rigidbody2D on its object
  // or an ancestor; null for a static collider.
  Rigidbody2D* attachedRigidbody() const;

  // World bounds at the current transform.
  Bounds2D bounds() const;
  // Whether the world point lies inside the shape at the current transform
  // (the boundary counts), whatever the enabled state.
  bool OverlapPoint(Vec2 worldPoint) const;

 protected:
  // Call after changing anything the shape is built from.
  void ShapeChanged() {
    ++version_;
    ++shapeChanges_;
  }
  // Builds the shape for an object at `pose`, in the frame the pose is given
  // in; null when the shape is too small to have an area.
  virtual const b2Shape* MakeShape(const ShapePose& pose, ShapeBuffer& buffer) const = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2D;

  // The shape in world coordinates at the current transform, rebuilt only
  // when the transform chain or the shape changed; null when it has no area.
  const b2Shape* WorldShape() const;
  const b2AABB& worldAabb() const;

  // Query side: the world shape at the transform last seen.
  struct WorldCache;
  const std::unique_ptr<WorldCache> world_;

  // Simulation side, managed by Physics2D.
  Physics2D* physics_ = nullptr;
  bool attached_ = false;  // belongs to a body (fixture_ may still be null: no area)
  bool queued_ = false;    // waits in Physics2D's attach queue
  b2Fixture* fixture_ = nullptr;
  Rigidbody2D* body_ = nullptr;           // the body it is part of, when not static
  detail::StaticBody* static_ = nullptr;  // the static body it is part of, when static
  PoseStamp fixtureStamp_;                // the chain from this object up to the body's object
  Vec2 fixtureScale_;
  uint32_t fixtureVersion_ = 0;
  int fixtureLayer_ = 0;

  // Query side, managed by Physics2D: the collider's leaf in the query tree
  // and what its bounds were made from.
  int queryProxy_ = -1;
  uint64_t queryOrder_ = 0;  // registration order, which query results follow
  uint64_t queryPose_ = 0;
  uint32_t queryShape_ = 0;
  Vec2 queryCenter_{};  // the bounds' centre when last placed
  bool queryUnbounded_ = false;
  static inline uint64_t shapeChanges_ = 0;  // any collider's shape, for the query tree

  uint32_t version_ = 0;
  Vec2 offset_;
  bool isTrigger_ = false;
  bool simulated_ = true;
  bool registered_ = false;  // in physics_'s list, between creation and destruction
};

// A rectangle, 1 x 1 by default.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  const b2Shape* MakeShape(const ShapePose& pose, ShapeBuffer& buffer) const override;

 private:
  Vec2 size_{1, 1};
};

// A disc, radius 0.5 by default; a non-uniform scale uses its larger axis.
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  const b2Shape* MakeShape(const ShapePose& pose, ShapeBuffer& buffer) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
