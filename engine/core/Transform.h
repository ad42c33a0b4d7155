#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"

namespace engine {

class Object;

// A 2D affine map of the x-y plane plus a z that only translates and scales:
// every rotation on the board is about the z axis.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1;  // column-major 2x2: x' = a*x + c*y + tx
  float tx = 0, ty = 0;
  float zScale = 1, tz = 0;

  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, zScale * p.z + tz}; }
  Vec3 ApplyVector(Vec3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, zScale * v.z}; }
  Affine operator*(const Affine& o) const;
  Affine Inverse() const;
};

// Position, z rotation (degrees) and scale of a scene object relative to its
// parent. The world matrix is cached: a change of local values or of parent
// marks this transform and every descendant stale (stopping at ones already
// stale, whose descendants are stale too), and the next read recomputes it
// from the parent's.
class Transform {
  // Bit for bit, so a sign of zero or a NaN payload is never lost.
  template <class T>
  static bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }

 public:
  explicit Transform(Object& owner);

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    Changed();
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    if (SameBits(degrees, localRotation_)) return;
    localRotation_ = degrees;
    Changed();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    Changed();
  }
  void SetLocalScale(float s) { SetLocalScale(Vec3{s, s, s}); }

  // Changes whenever this transform's world pose may have changed: its own
  // local values, an ancestor's, or the parent chain. Equal means unchanged.
  uint64_t worldVersion() const {
    World();
    return version_;
  }
  // The newest world version handed out to any transform: while it stays
  // the same, no world pose anywhere has changed.
  static uint64_t lastVersion();
  // The object moved under another parent (called by Object).
  void ParentChanged() { Changed(); }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  // World rotation about z, in degrees.
  float rotation() const;
  void SetRotation(float worldDegrees);
  // Product of the scales up the chain (exact without rotated non-uniform parents).
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }
  Vec3 TransformVector(Vec3 local) const { return LocalToWorld().ApplyVector(local); }

  // Unit axes in world space; forward is the board normal, away from the camera.
  Vec3 right() const;
  Vec3 up() const;
  static constexpr Vec3 forward() { return {0, 0, 1}; }

  void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }

  Affine LocalMatrix() const;
  Affine LocalToWorld() const;
  Affine ParentToWorld() const;

  Object& object() const { return *owner_; }

 private:
  void Changed();
  const Affine& World() const;

  Object* owner_;
  mutable Affine world_;
  mutable bool stale_ = true;
  uint64_t version_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
