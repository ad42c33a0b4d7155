#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_timer.h>

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/physics/private/B2Convert.h"
#include "engine/physics/private/ColliderShape.h"
#include "engine/physics/private/PhysicsWorld.h"

// Box2D times every island of every step for a profile we never read. A board
// of bottles on springs is one island per bottle, so that is hundreds of clock
// reads per step, a quarter of the frame. These definitions take the place of
// the shared library's (its calls bind to the program's own symbols); were
// Box2D linked so that they could not, the library's timers simply run.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace engine {
namespace {

bool Contains(const b2AABB& box, Vec2 p) {
  return box.lowerBound.x <= p.x && p.x <= box.upperBound.x && box.lowerBound.y <= p.y && p.y <= box.upperBound.y;
}

// Shorter cast directions count as "no direction".
constexpr float kMinDirection = 1e-6f;

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::kCount; }

// Whether the segment from o along unit (or zero) d for up to maxT touches
// the box; maxT may be infinite. A cheap rejection before Box2D's exact cast.
bool SegmentTouchesBox(Vec2 o, Vec2 d, float maxT, const b2AABB& box) {
  float t0 = 0, t1 = maxT;
  const float origin[2] = {o.x, o.y};
  const float dir[2] = {d.x, d.y};
  const float lo[2] = {box.lowerBound.x, box.lowerBound.y};
  const float hi[2] = {box.upperBound.x, box.upperBound.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(dir[axis]) < kMinDirection) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
      continue;
    }
    float inv = 1.0f / dir[axis];
    float ta = (lo[axis] - origin[axis]) * inv;
    float tb = (hi[axis] - origin[axis]) * inv;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// A cast hit for a collider the circle already overlaps at the origin.
CastHit2D StartHit(Collider2D& collider, const b2Shape& shape, Vec2 origin, Vec2 dir) {
  b2Vec2 p = ToB2(origin);
  b2DistanceInput input;
  input.proxyA.Set(&shape, 0);
  input.proxyB.Set(&p, 1, 0);
  input.transformA = input.transformB = IdentityTransform();
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);

  CastHit2D hit{&collider, origin, {}, 0, 0};
  if (output.distance > 0) {
    hit.point = ToVec2(output.pointA);
    hit.normal = (origin - hit.point) / output.distance;
  } else {
    hit.normal = -dir;
  }
  return hit;
}

}  // namespace

// --- Box2D callbacks ------------------------------------------------------------

bool Physics2D::World::LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  auto* ca = reinterpret_cast<const Collider2D*>(a->GetUserData().pointer);
  auto* cb = reinterpret_cast<const Collider2D*>(b->GetUserData().pointer);
  if (!ca || !cb) return true;
  return physics_.LayersCollide(ca->object().layer(), cb->object().layer());
}

void Physics2D::World::Goodbyes::SayGoodbye(b2Joint* joint) {
  if (auto* spring = reinterpret_cast<SpringJoint2D*>(joint->GetUserData().pointer)) spring->Lost();
}

void Physics2D::World::Goodbyes::SayGoodbye(b2Fixture* fixture) {
  auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
  if (!c) return;
  // Its body is going: it belongs to whatever body is left above it.
  c->fixture_ = nullptr;
  c->body_ = nullptr;
  c->attached_ = false;
  if (c->isActiveAndEnabled()) c->physics_->QueueAttach(*c);
}

void Physics2D::World::ContactLog::BeginContact(b2Contact* contact) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  if (a->IsSensor() || b->IsSensor()) return;
  auto* ca = reinterpret_cast<Collider2D*>(a->GetUserData().pointer);
  auto* cb = reinterpret_cast<Collider2D*>(b->GetUserData().pointer);
  if (ca && cb) begun.emplace_back(ca, cb);
}

void Physics2D::WakeAround(b2Body& body) {
  body.SetAwake(true);
  for (b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
  for (b2JointEdge* je = body.GetJointList(); je; je = je->next) je->other->SetAwake(true);
}

// --- World ---------------------------------------------------------------------

Physics2D::Physics2D() : world_(std::make_unique<World>(*this)) { collisionMatrix_.fill(Layers::kAll); }

Physics2D::~Physics2D() = default;

b2World& Physics2D::world() { return world_->world; }
const b2World& Physics2D::world() const { return world_->world; }

Vec2 Physics2D::gravity() const { return ToVec2(world_->world.GetGravity()); }

void Physics2D::SetGravity(Vec2 gravity) {
  world_->world.SetGravity(ToB2(gravity));
  for (Rigidbody2D* rb : bodies_) rb->WakeUp();
}

void Physics2D::SetSolverIterations(int velocity, int position) {
  velocityIterations_ = std::max(velocity, 1);
  positionIterations_ = std::max(position, 1);
}

void Physics2D::SetLayerCollision(int layerA, int layerB, bool collides) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  if (collides) {
    collisionMatrix_[layerA] |= 1u << layerB;
    collisionMatrix_[layerB] |= 1u << layerA;
  } else {
    collisionMatrix_[layerA] &= ~(1u << layerB);
    collisionMatrix_[layerB] &= ~(1u << layerA);
  }
  for (Collider2D* c : colliders_) {
    if (!c->fixture_) continue;
    c->fixture_->Refilter();
    WakeAround(*c->fixture_->GetBody());
  }
}

bool Physics2D::LayersCollide(int layerA, int layerB) const {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (collisionMatrix_[layerA] >> layerB) & 1u;
}

b2Body* Physics2D::GroundBody() {
  if (!ground_) {
    b2BodyDef def;
    ground_ = world_->world.CreateBody(&def);
  }
  return ground_;
}

// --- Registration --------------------------------------------------------------

void Physics2D::Register(Collider2D& c) {
  c.queryOrder_ = nextColliderOrder_++;
  colliders_.push_back(&c);
  ++collidersChanged_;
  c.registered_ = true;
  if (c.simulated_) ++simulatedColliders_;
}

void Physics2D::Unregister(Collider2D& c) {
  Detach(c);
  EraseOne(colliders_, &c);
  if (c.queryProxy_ >= 0) world_->queryTree.DestroyProxy(c.queryProxy_);
  c.queryProxy_ = -1;
  if (c.queryUnbounded_) --unbounded_;
  c.queryUnbounded_ = false;
  ++collidersChanged_;
  if (c.registered_ && c.simulated_) --simulatedColliders_;
  c.registered_ = false;
}

void Physics2D::QueueAttach(Collider2D& c) {
  ++collidersToggled_;
  if (c.queued_) return;
  c.queued_ = true;
  attachQueue_.push_back(&c);
}

void Physics2D::Detach(Collider2D& c) {
  ++collidersToggled_;
  if (c.queued_) {
    EraseOne(attachQueue_, &c);
    c.queued_ = false;
  }
  if (c.fixture_) {
    WakeAround(*c.fixture_->GetBody());
    c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
  }
  if (c.body_) {
    c.body_->ApplyMass();
    c.body_ = nullptr;
  }
  if (c.static_) {
    ReleaseStatic(*c.static_);
    c.static_ = nullptr;
  }
  c.attached_ = false;
}

void Physics2D::Register(Rigidbody2D& rb) {
  bodies_.push_back(&rb);
  QueueCollidersUnder(rb.object(), rb);
}

void Physics2D::QueueCollidersUnder(Object& object, const Rigidbody2D& rb) {
  for (auto& component : object.components()) {
    auto* c = ComponentCast<Collider2D>(component.get());
    if (c && c->isActiveAndEnabled()) QueueAttach(*c);
  }
  for (Object* child : object.children()) {
    // Colliders below a body of their own stay with it.
    if (Rigidbody2D::NearestTo(*child) == &rb) QueueCollidersUnder(*child, rb);
  }
}

void Physics2D::Unregister(Rigidbody2D& rb) {
  EraseOne(bodies_, &rb);
  // Box2D would take a joint with the body; a spring stepped here lets go the same way.
  for (SpringJoint2D* joint : joints_) {
    if (joint->direct_ && (joint->directOwn_ == &rb || joint->directBody_ == &rb)) {
      joint->DropDirect();
      joint->Lost();
    }
  }
  if (rb.body_) {
    // Box2D takes its fixtures and joints with it and tells its goodbyes.
    world_->world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
  }
}

void Physics2D::Register(SpringJoint2D& joint) { joints_.push_back(&joint); }

void Physics2D::Unregister(SpringJoint2D& joint) {
  Unqueue(joint);
  EraseOne(joints_, &joint);
}

void Physics2D::QueueJoint(SpringJoint2D& joint) {
  ++setupChanges_;
  if (joint.queued_) return;
  joint.queued_ = true;
  jointQueue_.push_back(&joint);
}

void Physics2D::Unqueue(SpringJoint2D& joint) {
  if (!joint.queued_) return;
  EraseOne(jointQueue_, &joint);
  joint.queued_ = false;
}

detail::StaticBody& Physics2D::AcquireStatic(Object& object) {
  for (auto& s : statics_) {
    if (s->object == &object) {
      ++s->users;
      return *s;
    }
  }
  auto s = std::make_unique<detail::StaticBody>();
  ShapePose pose = WorldPose(object);
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = ToB2(pose.position);
  def.angle = pose.angle;
  s->object = &object;
  s->body = world_->world.CreateBody(&def);
  s->users = 1;
  s->stamp.Refresh(object);
  statics_.push_back(std::move(s));
  return *statics_.back();
}

void Physics2D::ReleaseStatic(detail::StaticBody& s) {
  if (--s.users > 0) return;
  world_->world.DestroyBody(s.body);
  auto it = std::find_if(statics_.begin(), statics_.end(), [&](const auto& p) { return p.get() == &s; });
  std::swap(*it, statics_.back());
  statics_.pop_back();
}

// --- Step ----------------------------------------------------------------------

void Physics2D::Step(float dt) {
  if (!(dt > 0)) return;
  // Every stamp was taken at or after the last look: with no transform
  // changed since, none would report a change.
  if (Transform::lastVersion() != followedAt_) {
    FollowTransforms();
    followedAt_ = Transform::lastVersion();
  }
  CheckFixtures();
  AttachQueued();
  MakeQueuedJoints();
  CheckDirectSprings();
  bool directAwake = false;
  for (SpringJoint2D* joint : joints_) {
    if (joint->direct_ && joint->PrepareDirect()) directAwake = true;
  }
  // With every body asleep (a board at rest) a step would move nothing, touch
  // nothing and wake nothing: anything that could have woken one (a moved
  // transform, a force, a new fixture or joint) has done so by now. The same
  // holds for Box2D's world alone while only springs stepped here move.
  bool worldAwake = false;
  for (Rigidbody2D* rb : bodies_) {
    if (rb->isActiveAndEnabled() && (rb->moving_ || (rb->body_ && rb->body_->IsAwake()))) {
      worldAwake = true;
      break;
    }
  }
  if (!worldAwake && !directAwake) return;
  for (Rigidbody2D* rb : bodies_) {
    if (rb->isActiveAndEnabled() && rb->movable()) rb->BeforeStep(dt);
  }
  const float dtRatio = lastDt_ > 0 ? dt / lastDt_ : 0.0f;
  for (SpringJoint2D* joint : joints_) {
    if (joint->direct_) joint->StepDirectly(dt, dtRatio, velocityIterations_);
  }
  if (worldAwake) world_->world.Step(dt, velocityIterations_, positionIterations_);
  lastDt_ = dt;
  for (Rigidbody2D* rb : bodies_) {
    if (rb->isActiveAndEnabled() && rb->movable()) rb->AfterStep();
  }
  DeliverContacts();
}

namespace {
// Tells the listening components of `self`'s object that it met `other`. The
// components are listed first: a handler may add components or destroy things.
void TellCollision(const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
  if (!self || !other) return;
  std::vector<Ref<Component>> listeners;
  for (auto& c : self->object().components()) {
    if (ComponentCast<CollisionListener2D>(c.get())) listeners.emplace_back(c.get());
  }
  for (auto& ref : listeners) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || !other) continue;
    ComponentCast<CollisionListener2D>(c)->OnCollisionEnter2D(*other);
  }
}
}  // namespace

void Physics2D::DeliverContacts() {
  if (world_->contacts.begun.empty()) return;
  auto begun = std::move(world_->contacts.begun);
  world_->contacts.begun.clear();
  for (auto& [a, b] : begun) {
    TellCollision(a, b);
    TellCollision(b, a);
  }
}

void Physics2D::FollowTransforms() {
  for (Rigidbody2D* rb : bodies_) {
    if (rb->isActiveAndEnabled()) rb->FollowTransform(false);
  }
  for (auto& s : statics_) {
    uint8_t changes = s->stamp.Refresh(*s->object);
    s->changes |= changes;
    if (changes & PoseStamp::kReparented) {
      // It may have come under a Rigidbody2D.
      for (Collider2D* c : colliders_) {
        if (c->static_ == s.get()) QueueAttach(*c);
      }
    }
    if (changes & PoseStamp::kMoved) {
      ShapePose pose = WorldPose(*s->object);
      b2Vec2 position = ToB2(pose.position);
      if (position != s->body->GetPosition() || pose.angle != s->body->GetAngle()) {
        s->body->SetTransform(position, pose.angle);
        WakeAround(*s->body);
      }
    }
  }
}

void Physics2D::CheckFixtures() {
  // Without a collider in the simulation, and with none changed since the
  // last look, there is no fixture to make, refit or drop.
  if (simulatedColliders_ == 0 && Collider2D::shapeChanges_ == checkedShapes_) return;
  checkedShapes_ = Collider2D::shapeChanges_;
  for (Collider2D* c : colliders_) {
    if (!c->attached_ || c->queued_) continue;
    // Queries keep up with a collider on their own; only a fixture needs refitting.
    if (!c->simulated_ && c->version_ == c->fixtureVersion_) continue;
    // The body's own look at the transform chain tells whether a scale changed.
    uint8_t ownerChanges = c->body_ ? c->body_->changes_ : c->static_->changes;
    bool rebuild = c->version_ != c->fixtureVersion_;
    bool scaledOnly = false;
    if (!rebuild && (ownerChanges & PoseStamp::kScaled)) {
      rebuild = scaledOnly = c->transform().lossyScale().xy() != c->fixtureScale_;
    }
    // A collider on a child of its body's object may move within the body.
    if (c->body_ && &c->body_->object() != &c->object() &&
        c->fixtureStamp_.Refresh(c->object(), &c->body_->object()) != 0) {
      rebuild = true;
      scaledOnly = false;
    }
    if (rebuild && !(scaledOnly && Resize(*c))) {
      QueueAttach(*c);
    } else if (c->fixture_ && c->object().layer() != c->fixtureLayer_) {
      c->fixtureLayer_ = c->object().layer();
      c->fixture_->Refilter();
      WakeAround(*c->fixture_->GetBody());
    }
  }
  for (Rigidbody2D* rb : bodies_) rb->changes_ = 0;
  for (auto& s : statics_) s->changes = 0;
}

void Physics2D::AttachQueued() {
  size_t kept = 0;
  for (Collider2D* c : attachQueue_) {
    if (c->isActiveAndEnabled() && !Attach(*c)) {
      attachQueue_[kept++] = c;
    } else {
      c->queued_ = false;
    }
  }
  attachQueue_.resize(kept);
}

bool Physics2D::Attach(Collider2D& c) {
  Rigidbody2D* rb = Rigidbody2D::NearestTo(c.object());
  if (rb && !rb->body_) return false;  // made but not created yet

  // Take the old fixture off without leaving the queue.
  if (c.fixture_) {
    WakeAround(*c.fixture_->GetBody());
    c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
  }
  if (c.body_ && c.body_ != rb) c.body_->ApplyMass();
  detail::StaticBody* oldStatic = c.static_;
  c.body_ = nullptr;
  c.static_ = nullptr;

  b2Body* body;
  ShapePose pose;
  const Object* frame;
  if (rb) {
    body = rb->body_;
    pose = RelativePose(c.object(), rb->object());
    frame = &rb->object();
    c.body_ = rb;
  } else {
    detail::StaticBody& s = AcquireStatic(c.object());
    body = s.body;
    pose.scale = c.transform().lossyScale().xy();
    frame = &c.object();
    c.static_ = &s;
  }
  if (oldStatic) ReleaseStatic(*oldStatic);

  c.attached_ = true;
  c.fixtureVersion_ = c.version_;
  c.fixtureScale_ = pose.scale;
  c.fixtureLayer_ = c.object().layer();
  c.fixtureStamp_.Refresh(c.object(), frame);

  ShapeBuffer buffer;
  if (const b2Shape* shape = c.simulated_ ? c.MakeShape(pose, buffer) : nullptr) {
    b2FixtureDef def;
    def.shape = shape;
    def.density = 1;  // Rigidbody2D scales the mass to what it was given
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
    ++setupChanges_;
  }
  if (rb) {
    rb->ApplyMass();
    body->SetAwake(true);
  }
  return true;
}

// A collider that only changed size (an animation or a squash scaling it,
// often every step) keeps its fixture and takes the new shape in place: a new
// fixture would cost a broadphase proxy and a search for new pairs each time.
bool Physics2D::Resize(Collider2D& c) {
  if (!c.fixture_) return false;
  ShapePose pose;
  if (c.body_) {
    pose = RelativePose(c.object(), c.body_->object());
  } else {
    pose.scale = c.transform().lossyScale().xy();
  }
  ShapeBuffer buffer;
  const b2Shape* shape = c.MakeShape(pose, buffer);
  b2Shape* held = c.fixture_->GetShape();
  if (!shape || shape->GetType() != held->GetType()) return false;
  switch (shape->GetType()) {
    case b2Shape::e_circle: *static_cast<b2CircleShape*>(held) = *static_cast<const b2CircleShape*>(shape); break;
    case b2Shape::e_polygon: *static_cast<b2PolygonShape*>(held) = *static_cast<const b2PolygonShape*>(shape); break;
    default: return false;
  }
  c.fixtureScale_ = pose.scale;
  b2Body* body = c.fixture_->GetBody();
  // Setting the body where it is refits its fixtures' broadphase boxes.
  body->SetTransform(body->GetPosition(), body->GetAngle());
  if (c.body_) {
    c.body_->ApplyMass();
    body->SetAwake(true);
  }
  return true;
}

void Physics2D::MakeQueuedJoints() {
  if (retuneJoints_) {
    retuneJoints_ = false;
    for (SpringJoint2D* joint : joints_) joint->Tune();
  }
  size_t kept = 0;
  for (SpringJoint2D* joint : jointQueue_) {
    if (joint->isActiveAndEnabled() && !joint->joint_ && joint->TryCreate() == SpringJoint2D::Attempt::Wait) {
      jointQueue_[kept++] = joint;
    } else {
      joint->queued_ = false;
    }
  }
  jointQueue_.resize(kept);
}

void Physics2D::CheckDirectSprings() {
  if (setupChanges_ == checkedSetup_) return;
  checkedSetup_ = setupChanges_;
  for (size_t i = 0; i < joints_.size(); ++i) {
    SpringJoint2D* joint = joints_[i];
    if (joint->direct_ && !joint->CanStepDirectly()) joint->ToSolver();
  }
}

// --- Queries -------------------------------------------------------------------

void Physics2D::SyncQueryTree(LayerMask mask) const {
  QuerySync now{Transform::lastVersion(), Collider2D::shapeChanges_, collidersChanged_, mask};
  bool sameCounts =
      now.poses == querySynced_.poses && now.shapes == querySynced_.shapes && now.colliders == querySynced_.colliders;
  if (sameCounts && (mask & ~querySynced_.layers) == 0) return;
  if (sameCounts) now.layers |= querySynced_.layers;
  for (Collider2D* c : colliders_) {
    // Other layers keep their old leaves: every query drops them by layer
    // before it looks at a shape. The jelly's wobbling bodies sit on a layer
    // the pointer never asks about.
    if (!(mask & LayerBit(c->object().layer()))) continue;
    uint64_t pose = c->object().transform.worldVersion();
    bool placed = c->queryProxy_ >= 0 || c->queryUnbounded_;
    if (placed && pose == c->queryPose_ && c->version_ == c->queryShape_) continue;
    c->queryPose_ = pose;
    c->queryShape_ = c->version_;
    // Its leaf holds its bounds as the last queries saw them.
    const bool wasOverWatched =
        watch_.on && c->queryProxy_ >= 0 && Contains(world_->queryTree.GetFatAABB(c->queryProxy_), watch_.point);
    // Bounds without an area still go in: the exact tests below skip them.
    c->WorldShape();
    const b2AABB& box = c->worldAabb();
    bool bounded = box.IsValid();
    if (watch_.on && (wasOverWatched || !bounded || Contains(box, watch_.point))) ++watch_.changes;
    if (bounded != !c->queryUnbounded_) unbounded_ += bounded ? -1 : 1;
    c->queryUnbounded_ = !bounded;
    if (!bounded) {
      // Not a number or endless: no tree can place it, so every query looks at it.
      if (c->queryProxy_ >= 0) world_->queryTree.DestroyProxy(c->queryProxy_);
      c->queryProxy_ = -1;
    } else if (c->queryProxy_ < 0) {
      c->queryProxy_ = world_->queryTree.CreateProxy(box, c);
    } else {
      // Told how far it went, the tree stretches the leaf ahead of it: a tile
      // falling down its column fits its leaf for several frames, instead of
      // leaving and entering the tree on every one.
      const b2Vec2 travel = box.GetCenter() - ToB2(c->queryCenter_);
      world_->queryTree.MoveProxy(c->queryProxy_, box, travel);
    }
    if (bounded) c->queryCenter_ = ToVec2(box.GetCenter());
  }
  querySynced_ = now;
}

uint64_t Physics2D::PointChanges(Vec2 point) const {
  if (!watch_.on || std::memcmp(&point, &watch_.point, sizeof point) != 0) {
    watch_.on = true;
    watch_.point = point;
    ++watch_.changes;
  }
  SyncQueryTree(Layers::kDefaultQuery);
  const uint64_t layers = Object::layerChanges();
  if (unbounded_ > 0 || watch_.colliders != collidersChanged_ || watch_.toggled != collidersToggled_ ||
      watch_.layers != layers) {
    ++watch_.changes;
    watch_.colliders = collidersChanged_;
    watch_.toggled = collidersToggled_;
    watch_.layers = layers;
  }
  return watch_.changes;
}

template <class Visit>
void Physics2D::ForEachCandidate(LayerMask mask, const b2AABB& region, Visit&& visit) const {
  SyncQueryTree(mask);
  struct Gather {
    const b2DynamicTree& tree;
    std::vector<Collider2D*> found;
    bool QueryCallback(int32 proxy) {
      found.push_back(static_cast<Collider2D*>(tree.GetUserData(proxy)));
      return true;
    }
  } gather{world_->queryTree, {}};
  world_->queryTree.Query(&gather, region);
  if (unbounded_ > 0) {
    for (Collider2D* c : colliders_) {
      if (c->queryUnbounded_) gather.found.push_back(c);
    }
  }
  std::sort(gather.found.begin(), gather.found.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->queryOrder_ < b->queryOrder_; });
  for (Collider2D* c : gather.found) {
    if (!c->isActiveAndEnabled() || !(mask & LayerBit(c->object().layer()))) continue;
    const b2Shape* shape = c->WorldShape();
    if (!shape || !b2TestOverlap(c->worldAabb(), region)) continue;
    if (!visit(*c, *shape)) return;
  }
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) const {
  b2Vec2 p = ToB2(point);
  b2Transform id = IdentityTransform();
  Collider2D* found = nullptr;
  ForEachCandidate(mask, b2AABB{p, p}, [&](Collider2D& c, const b2Shape& shape) {
    if (!shape.TestPoint(id, p)) return true;
    found = &c;
    return false;
  });
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, LayerMask mask) const {
  std::vector<Collider2D*> results;
  OverlapPointAll(point, results, mask);
  return results;
}

size_t Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results, LayerMask mask) const {
  results.clear();
  b2Vec2 p = ToB2(point);
  b2Transform id = IdentityTransform();
  ForEachCandidate(mask, b2AABB{p, p}, [&](Collider2D& c, const b2Shape& shape) {
    if (shape.TestPoint(id, p)) results.push_back(&c);
    return true;
  });
  return results.size();
}

size_t Physics2D::OverlapShape(const b2Shape& probe, std::vector<Collider2D*>* results, Collider2D** first,
                               LayerMask mask) const {
  b2Transform id = IdentityTransform();
  b2AABB region;
  probe.ComputeAABB(&region, id, 0);
  size_t count = 0;
  ForEachCandidate(mask, region, [&](Collider2D& c, const b2Shape& shape) {
    if (!b2TestOverlap(&shape, 0, &probe, 0, id, id)) return true;
    ++count;
    if (results) results->push_back(&c);
    if (first) {
      *first = &c;
      return false;
    }
    return true;
  });
  return count;
}

namespace {

b2CircleShape CircleProbe(Vec2 center, float radius) {
  b2CircleShape probe;
  probe.m_p = ToB2(center);
  probe.m_radius = std::max(radius, 0.0f);
  return probe;
}

b2PolygonShape BoxProbe(Vec2 center, Vec2 size, float angleDegrees) {
  b2PolygonShape probe;
  probe.SetAsBox(std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, ToB2(center), angleDegrees * kDegToRad);
  probe.m_radius = 0;  // the exact outline, no skin
  return probe;
}

}  // namespace

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, LayerMask mask) const {
  Collider2D* found = nullptr;
  OverlapShape(CircleProbe(center, radius), nullptr, &found, mask);
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) const {
  std::vector<Collider2D*> results;
  OverlapCircleAll(center, radius, results, mask);
  return results;
}

size_t Physics2D::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& results, LayerMask mask) const {
  results.clear();
  return OverlapShape(CircleProbe(center, radius), &results, nullptr, mask);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask) const {
  Collider2D* found = nullptr;
  OverlapShape(BoxProbe(center, size, angleDegrees), nullptr, &found, mask);
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask) const {
  std::vector<Collider2D*> results;
  OverlapBoxAll(center, size, angleDegrees, results, mask);
  return results;
}

size_t Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, std::vector<Collider2D*>& results,
                                LayerMask mask) const {
  results.clear();
  return OverlapShape(BoxProbe(center, size, angleDegrees), &results, nullptr, mask);
}

std::optional<CastHit2D> Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                               LayerMask mask) const {
  // A cast meets few colliders; collecting them all keeps one code path.
  thread_local std::vector<CastHit2D> hits;
  if (CircleCastAll(origin, radius, direction, distance, hits, mask) == 0) return std::nullopt;
  return hits.front();
}

std::vector<CastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                LayerMask mask) const {
  std::vector<CastHit2D> results;
  CircleCastAll(origin, radius, direction, distance, results, mask);
  return results;
}

size_t Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                std::vector<CastHit2D>& results, LayerMask mask) const {
  results.clear();
  radius = std::max(radius, 0.0f);
  float dirLength = direction.Length();
  bool sweeping = dirLength > kMinDirection && distance > 0;
  Vec2 dir = sweeping ? direction / dirLength : Vec2{};
  float length = sweeping ? distance : 0;  // may be infinite
  b2CircleShape probe = CircleProbe(origin, radius);
  b2Transform id = IdentityTransform();

  for (Collider2D* c : colliders_) {
    if (!c->isActiveAndEnabled() || !(mask & LayerBit(c->object().layer()))) continue;
    const b2Shape* shape = c->WorldShape();
    if (!shape) continue;
    b2AABB box = c->worldAabb();
    box.lowerBound -= b2Vec2(radius, radius);
    box.upperBound += b2Vec2(radius, radius);
    if (!SegmentTouchesBox(origin, dir, length, box)) continue;

    if (b2TestOverlap(shape, 0, &probe, 0, id, id)) {
      results.push_back(StartHit(*c, *shape, origin, dir));
      continue;
    }
    if (!sweeping) continue;

    // Sweep no further than past the collider: Box2D's cast loses precision
    // over long translations, and an endless one has none.
    float reach = Distance(ToVec2(box.GetCenter()), origin) + ToVec2(box.GetExtents()).Length();
    float sweep = std::min(length, reach);
    // b2ShapeCast stops when the cores are max(s, ra + rb - s) apart, each
    // radius raised to at least s = b2_polygonRadius. Widen the moving circle
    // so that this is where the shapes touch; a circle thinner than s against
    // a polygon cannot be widened enough, so its distance is pushed on after.
    constexpr float s = b2_polygonRadius;
    float rA = shape->m_radius;  // the collider's own: 0 for its polygon
    float a = std::max(rA, s);
    b2CircleShape moving = probe;
    moving.m_radius = std::max(rA + radius + s - a, 0.0f);
    float excess = std::max(s, a + std::max(moving.m_radius, s) - s) - (rA + radius);

    b2ShapeCastInput input;
    input.proxyA.Set(shape, 0);
    input.proxyB.Set(&moving, 0);
    input.transformA = input.transformB = id;
    input.translationB = ToB2(dir * sweep);
    b2ShapeCastOutput output;
    if (b2ShapeCast(&output, &input)) {
      Vec2 normal = ToVec2(output.normal);
      float d = output.lambda * sweep;
      float facing = -(normal.x * dir.x + normal.y * dir.y);
      if (excess > 0 && facing > 1e-3f) d += excess / facing;
      if (d > length) continue;
      float fraction = std::isfinite(distance) ? d / distance : 0;
      results.push_back({c, origin + dir * d - normal * radius, normal, d, fraction});
    } else if (output.iterations == 0) {
      // Closer at the start than Box2D's touching tolerance.
      results.push_back(StartHit(*c, *shape, origin, dir));
    }
  }
  std::stable_sort(results.begin(), results.end(),
                   [](const CastHit2D& a, const CastHit2D& b) { return a.distance < b.distance; });
  return results.size();
}

}  // namespace engine
