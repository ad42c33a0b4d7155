#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PoseStamp.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

struct b2AABB;
class b2Body;
class b2Shape;
class b2World;

namespace engine {

class Object;

// A component that hears when one of its object's colliders starts touching
// another collider in the simulation. Delivered after the physics step that
// began the contact, to both parties; contacts involving a trigger are not
// collisions and are not delivered.
class CollisionListener2D {
 public:
  virtual ~CollisionListener2D() = default;
  virtual void OnCollisionEnter2D(Collider2D& other) = 0;
};

// One collider met by a cast.
struct CastHit2D {
  Collider2D* collider = nullptr;
  // Where the cast circle first touches the collider.
  Vec2 point;
  // The collider's surface normal there, facing the cast. For a collider the
  // circle already overlaps at the origin: away from the collider's closest
  // point, or against the cast direction when the origin is inside it.
  Vec2 normal;
  // World units travelled along the cast before touching (0 when overlapping at the origin).
  float distance = 0;
  // distance / the cast's length (0 for an endless cast).
  float fraction = 0;
};

namespace detail {
// The static Box2D body carrying the colliders of one object that has no
// Rigidbody2D above it.
struct StaticBody {
  Object* object = nullptr;
  b2Body* body = nullptr;
  int users = 0;
  PoseStamp stamp;
  uint8_t changes = 0;  // PoseStamp changes since its colliders were last checked
};
}  // namespace detail

// The 2D physics world of one Engine. Queries look at colliders as they are
// now (their current transforms, no step needed), report them in the order
// they were created (first became active), and see a collider only while it
// is enabled on an active object, on a layer in the mask. Triggers count, and
// touching counts as overlapping. The simulation advances in Step, which the
// engine runs once per fixed step.
class Physics2D : public EngineService {
 public:
  // Box2D's solver passes per step, unless a game asks for others.
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  Physics2D();
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // Brings bodies to moved transforms, steps the world by dt seconds and
  // writes moving bodies back to their transforms.
  void Step(float dt);
  void OnPhysicsStep(float dt) override { Step(dt); }

  // Metres per second squared; (0, -9.81) unless set.
  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);

  // Fewer passes cost less and settle stacks and chains of joints less
  // exactly; a lone spring or a falling piece hardly needs more than a few.
  // Each count is at least 1.
  void SetSolverIterations(int velocity, int position);
  int velocityIterations() const { return velocityIterations_; }
  int positionIterations() const { return positionIterations_; }

  // Which layers' colliders touch in the simulation (queries ignore this);
  // everything collides unless told otherwise.
  void SetLayerCollision(int layerA, int layerB, bool collides);
  bool LayersCollide(int layerA, int layerB) const;

  // --- Queries ----------------------------------------------------------------
  // The forms taking a vector clear it, fill it and return the count, so a
  // caller that keeps the vector allocates nothing.
  Collider2D* OverlapPoint(Vec2 point, LayerMask mask = Layers::kDefaultQuery) const;
  std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = Layers::kDefaultQuery) const;
  size_t OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results, LayerMask mask = Layers::kDefaultQuery) const;
  // Changes whenever a default-layers point query at `point` may answer
  // otherwise: a collider over it (before or after) moved or changed shape,
  // or any collider came, went, was enabled or disabled, or changed layer.
  // One point is watched at a time; asking about another watches that one
  // (and counts as a change). The pointer asks every frame.
  uint64_t PointChanges(Vec2 point) const;

  Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask mask = Layers::kDefaultQuery) const;
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = Layers::kDefaultQuery) const;
  size_t OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& results,
                          LayerMask mask = Layers::kDefaultQuery) const;

  // `size` is the full width and height; the box turns by angleDegrees about its centre.
  Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask = Layers::kDefaultQuery) const;
  std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                         LayerMask mask = Layers::kDefaultQuery) const;
  size_t OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, std::vector<Collider2D*>& results,
                       LayerMask mask = Layers::kDefaultQuery) const;

  // Sweeps a circle from `origin` along `direction` (any length) for up to
  // `distance` (infinity allowed); hits come nearest first, ties in collider
  // order. A zero direction or a distance of 0 tests the circle at the origin.
  std::optional<CastHit2D> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                      LayerMask mask = Layers::kDefaultQuery) const;
  std::vector<CastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                       LayerMask mask = Layers::kDefaultQuery) const;
  size_t CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, std::vector<CastHit2D>& results,
                       LayerMask mask = Layers::kDefaultQuery) const;

  // The Box2D world, for debug drawing and diagnostics. Bodies, fixtures and
  // joints in it belong to the components; don't create or destroy them here.
  b2World& world();
  const b2World& world() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  friend class SpringJoint2D;

  // The Box2D world, its listeners and the query tree (engine/physics/private).
  struct World;
  void DeliverContacts();

  // Component hooks.
  void Register(Collider2D& c);
  void Unregister(Collider2D& c);
  void QueueAttach(Collider2D& c);
  void Detach(Collider2D& c);
  void Register(Rigidbody2D& rb);
  void Unregister(Rigidbody2D& rb);
  void Register(SpringJoint2D& joint);
  void Unregister(SpringJoint2D& joint);
  void QueueJoint(SpringJoint2D& joint);
  void Unqueue(SpringJoint2D& joint);
  void JointsNeedTuning() {
    retuneJoints_ = true;
    ++setupChanges_;
  }
  // Wakes the body and whatever touches it or hangs from it: Box2D keeps
  // sleeping bodies asleep when their support moves, changes or goes.
  static void WakeAround(b2Body& body);
  b2Body* GroundBody();

  // Step phases.
  void FollowTransforms();
  void CheckFixtures();
  void AttachQueued();
  void MakeQueuedJoints();
  // Springs stepped without the solver: back to it those that no longer qualify.
  void CheckDirectSprings();
  // Makes the collider's fixture on the body it belongs to now; false when
  // that body does not exist yet.
  bool Attach(Collider2D& c);
  bool Resize(Collider2D& c);
  detail::StaticBody& AcquireStatic(Object& object);
  void ReleaseStatic(detail::StaticBody& s);
  void QueueCollidersUnder(Object& object, const Rigidbody2D& rb);

  // Brings the leaves of the colliders on the mask's layers to their current
  // bounds, unless no transform, shape or collider changed since they were.
  void SyncQueryTree(LayerMask mask) const;
  // Calls visit(collider, worldShape) for each queryable collider in the mask
  // whose bounds overlap `region`, in registration order, until visit returns false.
  template <class Visit>
  void ForEachCandidate(LayerMask mask, const b2AABB& region, Visit&& visit) const;
  size_t OverlapShape(const b2Shape& probe, std::vector<Collider2D*>* results, Collider2D** first,
                      LayerMask mask) const;

  const std::unique_ptr<World> world_;
  std::array<LayerMask, Layers::kCount> collisionMatrix_;

  std::vector<Collider2D*> colliders_;  // in registration order: query results follow it
  std::vector<Rigidbody2D*> bodies_;
  std::vector<SpringJoint2D*> joints_;
  std::vector<Collider2D*> attachQueue_;
  std::vector<SpringJoint2D*> jointQueue_;
  std::vector<std::unique_ptr<detail::StaticBody>> statics_;
  b2Body* ground_ = nullptr;  // the far end of springs connected to the world
  bool retuneJoints_ = false;
  // Counts what can stop a spring qualifying to be stepped here (a new
  // fixture, joint, type, mass or ordered move), so it is checked only then.
  uint64_t setupChanges_ = 0;
  uint64_t checkedSetup_ = ~0ull;
  float lastDt_ = 0;  // of the last step the world took: warm starting scales by the ratio
  int velocityIterations_ = kVelocityIterations;
  int positionIterations_ = kPositionIterations;

  uint64_t nextColliderOrder_ = 0;
  uint64_t collidersChanged_ = 0;
  int simulatedColliders_ = 0;      // registered colliders that want a fixture
  uint64_t checkedShapes_ = ~0ull;  // Collider2D::shapeChanges_ at the last fixture check
  uint64_t followedAt_ = ~0ull;     // Transform::lastVersion() when bodies last followed
  mutable int unbounded_ = 0;       // colliders whose bounds no tree can hold
  struct QuerySync {
    uint64_t poses = ~0ull, shapes = ~0ull, colliders = ~0ull;
    LayerMask layers = 0;  // brought up to date at these counts
  };
  mutable QuerySync querySynced_;
  uint64_t collidersToggled_ = 0;  // enables and disables
  struct PointWatch {
    bool on = false;
    Vec2 point;
    uint64_t changes = 0;
    uint64_t colliders = 0, toggled = 0, layers = 0;  // the counts when last asked
  };
  mutable PointWatch watch_;
};

}  // namespace engine
