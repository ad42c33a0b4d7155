/*
 * Gives box and circle colliders their Box2D shapes and answers bounds and point tests from a
 * cached world-space copy. MakeShape builds an outline for whatever pose it is handed, and
 * WorldShape calls it with the world pose when the object's pose or version_ has changed. The
 * lifecycle hooks pass the collider to the physics service, which OnCreate must store before the
 * others use it.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_fixture.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/private/B2Convert.h"
#include "engine/physics/private/ColliderShape.h"

namespace engine {
namespace {

// Shapes thinner than this (world units) have no area to collide with.
constexpr float kMinExtent = 1e-4f;

Vec2 Scaled(Vec2 v, Vec2 scale) { return {v.x * scale.x, v.y * scale.y}; }

Vec2 RotateRadians(Vec2 v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

ShapePose WorldPose(const Object& object) {
  const Transform& t = object.transform;
  return {t.position().xy(), t.rotation() * kDegToRad, t.lossyScale().xy()};
}

// The offset between the two objects is turned back by the frame's angle. With the object at (3,
// 0) and a frame at (1, 0) turned 90 degrees, (2, 0) becomes (0, -2). Scale remains the object's
// full world scale and is not divided by the frame's, so lengths stay in world units.
ShapePose RelativePose(const Object& object, const Object& frame) {
  Vec2 scale = object.transform.lossyScale().xy();
  if (&object == &frame) return {{0, 0}, 0, scale};
  ShapePose o = WorldPose(object);
  ShapePose f = WorldPose(frame);
  return {RotateRadians(o.position - f.position, -f.angle), o.angle - f.angle, scale};
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  // A live fixture is switched in place, as the outline does not depend on this flag.
  if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::SetSimulated(bool simulated) {
  if (simulated_ == simulated) return;
  simulated_ = simulated;
  ++version_;  // the next step makes or drops the fixture
  ++shapeChanges_;
  // Only registered colliders are counted here, and the early return above keeps a repeated call
  // from counting twice.
  if (registered_) physics_->simulatedColliders_ += simulated ? 1 : -1;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return Rigidbody2D::NearestTo(object()); }

Collider2D::Collider2D() : world_(std::make_unique<WorldCache>()) {}

Collider2D::~Collider2D() = default;

const b2Shape* Collider2D::WorldShape() const {
  // Refresh runs before the version test so that the stamp is brought up to date even when
  // version_ alone would force a rebuild.
  uint8_t changes = world_->stamp.Refresh(object());
  if (changes == 0 && world_->version == version_) return world_->shape;
  world_->version = version_;
  ShapePose pose = WorldPose(object());
  world_->shape = MakeShape(pose, world_->buffer);
  // The address tells a polygon from a circle, whose m_radius is its real size and must stay.
  if (world_->shape) {
    // Queries test the exact outline: no skin around polygons.
    if (world_->shape == &world_->buffer.polygon) world_->buffer.polygon.m_radius = 0;
    world_->shape->ComputeAABB(&world_->aabb, IdentityTransform(), 0);
  } else {
    // Without a shape the bounds shrink to a single point at the object's position, and
    // OverlapPoint returns false.
    world_->aabb.lowerBound = world_->aabb.upperBound = ToB2(pose.position);
  }
  return world_->shape;
}

Bounds2D Collider2D::bounds() const {
  WorldShape();
  return {ToVec2(world_->aabb.lowerBound), ToVec2(world_->aabb.upperBound)};
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  const b2Shape* shape = WorldShape();
  // The cached outline is already in world coordinates, hence the identity transform.
  return shape && shape->TestPoint(IdentityTransform(), ToB2(worldPoint));
}

void Collider2D::OnCreate() {
  physics_ = &engine().physics();
  physics_->Register(*this);
}

void Collider2D::OnEnable() { physics_->QueueAttach(*this); }

void Collider2D::OnDisable() { physics_->Detach(*this); }

void Collider2D::OnDestroy() { physics_->Unregister(*this); }

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

const b2Shape* BoxCollider2D::MakeShape(const ShapePose& pose, ShapeBuffer& buffer) const {
  float hx = std::abs(size_.x * pose.scale.x) * 0.5f;
  float hy = std::abs(size_.y * pose.scale.y) * 0.5f;
  // Written as a negated test so that a NaN extent is rejected too.
  if (!(hx >= kMinExtent && hy >= kMinExtent)) return nullptr;
  // The offset is scaled, then turned, then moved: offset (1, 0) at scale 2, 90 degrees and
  // position (5, 5) puts the center at (5, 7).
  Vec2 center = pose.position + RotateRadians(Scaled(offset(), pose.scale), pose.angle);
  buffer.polygon.SetAsBox(hx, hy, ToB2(center), pose.angle);
  return &buffer.polygon;
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

const b2Shape* CircleCollider2D::MakeShape(const ShapePose& pose, ShapeBuffer& buffer) const {
  // A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 at scale (2, -3)
  // gives 1.5.
  float r = std::abs(radius_) * std::max(std::abs(pose.scale.x), std::abs(pose.scale.y));
  if (!(r >= kMinExtent)) return nullptr;
  Vec2 center = pose.position + RotateRadians(Scaled(offset(), pose.scale), pose.angle);
  buffer.circle.m_p = ToB2(center);
  buffer.circle.m_radius = r;
  return &buffer.circle;
}

}  // namespace engine
