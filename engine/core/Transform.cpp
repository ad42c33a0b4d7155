/*
 * Keeps each object's world matrix in step with its parent chain by marking it stale on a change
 * and rebuilding it on the next read. Setters in the header end in Changed(), which walks down the
 * children, while World() walks up the parents and caches the result. World positions go through
 * these matrices, but world rotation and scale are gathered from the local values up the chain.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

namespace engine {
namespace {

// Versions are handed out from one sequence, so no two stale-markings share one.
uint64_t g_lastVersion = 0;

}  // namespace

uint64_t Transform::lastVersion() { return g_lastVersion; }

Transform::Transform(Object& owner) : owner_(&owner), version_(++g_lastVersion) {}

void Transform::Changed() {
  if (stale_) return;  // its descendants are stale already
  stale_ = true;
  // The new number is taken when the pose turns stale, not when it is rebuilt. worldVersion()
  // calls World() first for this reason: that clears stale_, so the next change gets past the
  // early return and takes another number.
  version_ = ++g_lastVersion;
  if (owner_->movedSleepers_ > 0) owner_->WakeMovedSleepers();
  for (Object* child : owner_->children()) child->transform.Changed();
}

const Affine& Transform::World() const {
  if (stale_) {
    Object* parent = owner_->parent();
    // The parent's World() runs first and clears its flag too, so an up-to-date transform never
    // sits below a stale one. The early return in Changed() relies on that.
    world_ = parent ? parent->transform.World() * LocalMatrix() : LocalMatrix();
    stale_ = false;
  }
  return world_;
}

// The result applies o first and then this map, hence parent * local in World().
Affine Affine::operator*(const Affine& o) const {
  Affine r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.zScale = zScale * o.zScale;
  r.tz = zScale * o.tz + tz;
  return r;
}

// With a = d = 2 and tx = 6, the inverse has a = 0.5 and tx = -3, so 10 maps back to 2.
Affine Affine::Inverse() const {
  Affine r;
  float det = a * d - b * c;
  // A zero scale collapses the plane; fall back to "no linear part".
  float inv = det != 0 ? 1.0f / det : 0.0f;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  r.zScale = zScale != 0 ? 1.0f / zScale : 0.0f;
  r.tz = -r.zScale * tz;
  return r;
}

Affine Transform::LocalMatrix() const {
  // Most objects never turn; skip the trigonometry for them.
  float cs = 1, sn = 0;
  if (localRotation_ != 0) {
    float rad = localRotation_ * kDegToRad;
    cs = std::cos(rad);
    sn = std::sin(rad);
  }
  Affine m;
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.zScale = localScale_.z;
  m.tz = localPosition_.z;
  return m;
}

Affine Transform::ParentToWorld() const {
  Object* parent = owner_->parent();
  return parent ? parent->transform.World() : Affine{};
}

Affine Transform::LocalToWorld() const { return World(); }

Vec3 Transform::position() const {
  Object* parent = owner_->parent();
  return parent ? parent->transform.World().Apply(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  Object* parent = owner_->parent();
  SetLocalPosition(parent ? parent->transform.World().Inverse().Apply(world) : world);
}

// Angles are summed without wrapping: 270 under a parent at 180 reads as 450.
float Transform::rotation() const {
  float r = localRotation_;
  for (Object* p = owner_->parent(); p; p = p->parent()) r += p->transform.localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  Object* parent = owner_->parent();
  SetLocalRotation(parent ? worldDegrees - parent->transform.rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Object* p = owner_->parent(); p; p = p->parent()) {
    Vec3 ps = p->transform.localScale_;
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

Vec3 Transform::right() const {
  Vec2 r = Rotate({1, 0}, rotation());
  return {r.x, r.y, 0};
}

Vec3 Transform::up() const {
  Vec2 u = Rotate({0, 1}, rotation());
  return {u.x, u.y, 0};
}

}  // namespace engine
