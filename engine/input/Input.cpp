/*
 * Collects pointer and key events in a queue and applies them in order when BeginFrame runs,
 * turning them into per-frame flags and calls on components. A press goes to the interceptors
 * first, then to the object found under the pointer through the camera and the physics query.
 * After the queue is drained, the object under the final pointer position gets a hover call, whose
 * lookup is cached between frames.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Input::QueuePointerDown(Vec2 screen) { queue_.push_back({Kind::PointerDown, screen, 0}); }
void Input::QueuePointerUp(Vec2 screen) { queue_.push_back({Kind::PointerUp, screen, 0}); }
void Input::QueuePointerMove(Vec2 screen) { queue_.push_back({Kind::PointerMove, screen, 0}); }
void Input::QueueKeyDown(int key) { queue_.push_back({Kind::KeyDown, {}, key}); }
void Input::QueueKeyUp(int key) { queue_.push_back({Kind::KeyUp, {}, key}); }
void Input::QueueTapAt(Vec2 world) {
  QueuePointerDownAt(world);
  QueuePointerUpAt(world);
}
void Input::QueuePointerDownAt(Vec2 world) { queue_.push_back({Kind::PointerDown, world, 0, true}); }
void Input::QueuePointerMoveAt(Vec2 world) { queue_.push_back({Kind::PointerMove, world, 0, true}); }
void Input::QueuePointerUpAt(Vec2 world) { queue_.push_back({Kind::PointerUp, world, 0, true}); }

Vec3 Input::ScreenToWorld(Vec2 screen) const {
  Camera* camera = engine_.mainCamera();
  if (!camera) return {screen.x, screen.y, 0};
  Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y, 0};
}

Vec2 Input::WorldToScreen(Vec3 world) const {
  Camera* camera = engine_.mainCamera();
  if (!camera) return world.xy();
  return camera->WorldToScreenPoint(world).xy();
}

Vec3 Input::pointerWorldPosition() const { return ScreenToWorld(pointer_); }

Object* Input::ObjectUnder(Vec2 worldPoint) const {
  Object* best = nullptr;
  float bestZ = 0;
  for (Collider2D* c : engine_.physics().OverlapPointAll(worldPoint, Layers::kDefaultQuery)) {
    Object& o = c->object();
    float z = o.transform.position().z;
    // The strict comparison keeps the earlier collider when two have equal z, so ties follow the
    // order of the query's result.
    if (!best || z < bestZ) {
      best = &o;
      bestZ = z;
    }
  }
  return best;
}

void Input::Deliver(Object& target, bool press) {
  // Copy: a handler may add components.
  std::vector<Ref<Component>> receivers;
  for (auto& c : target.components()) receivers.emplace_back(c.get());
  for (auto& ref : receivers) {
    // An earlier handler in this loop may have destroyed this component; its Ref then reads as
    // null and it is skipped.
    Component* c = ref.get();
    // Not yet started (made during this frame): it may not have been set up yet.
    if (!c || !c->isActiveAndEnabled() || !c->started()) continue;
    if (press) {
      c->OnPointerDown();
    } else {
      c->OnPointerOver();
    }
  }
}

int Input::AddPressInterceptor(PressInterceptor interceptor) {
  interceptors_.push_back({nextInterceptor_, std::move(interceptor)});
  return nextInterceptor_++;
}

void Input::RemovePressInterceptor(int id) {
  for (auto it = interceptors_.begin(); it != interceptors_.end(); ++it) {
    if (it->id == id) {
      interceptors_.erase(it);
      return;
    }
  }
}

bool Input::Intercepted(Vec2 screen) {
  // Iterating over a copy lets an interceptor add or remove entries while it runs. One removed
  // during this press is still called if its turn has not come yet.
  auto interceptors = interceptors_;
  for (auto& i : interceptors) {
    if (i.fn(screen)) return true;
  }
  return false;
}

void Input::BeginFrame() {
  pointerDown_ = pointerUp_ = false;
  keysDown_.clear();
  keysUp_.clear();

  // Events are taken out before any handler runs, so whatever a handler queues lands in the
  // emptied queue_ and waits for the next BeginFrame.
  auto events = std::move(queue_);
  queue_.clear();
  for (const Event& queued : events) {
    Event e = queued;
    // Converted one event at a time, so a camera moved by the handler of an earlier press is taken
    // into account.
    if (e.inWorld) e.position = WorldToScreen({e.position, 0});
    switch (e.kind) {
      case Kind::PointerDown:
        pointer_ = e.position;
        hasPointer_ = true;
        pointerDown_ = pointerHeld_ = true;
        if (Intercepted(pointer_)) break;
        if (Object* target = ObjectUnder(ScreenToWorld(pointer_).xy())) Deliver(*target, true);
        break;
      case Kind::PointerUp:
        pointer_ = e.position;
        hasPointer_ = true;
        pointerUp_ = true;
        // pointerDown_ stays set, so a press and release queued together give a frame where down
        // and up are both true and held is false.
        pointerHeld_ = false;
        break;
      case Kind::PointerMove:
        pointer_ = e.position;
        hasPointer_ = true;
        break;
      case Kind::KeyDown:
        // A repeated key-down without a release between them is not reported as a new press.
        if (!keysHeld_.count(e.key)) keysDown_.insert(e.key);
        keysHeld_.insert(e.key);
        break;
      case Kind::KeyUp:
        // erase returns 0 for a key that was not held, so a stray release never shows up as keyUp.
        if (keysHeld_.erase(e.key)) keysUp_.insert(e.key);
        break;
    }
  }

  if (hasPointer_) {
    // Looked up again only when the pointer or a collider under it moved.
    const Vec2 point = ScreenToWorld(pointer_).xy();
    const uint64_t changes = engine_.physics().PointChanges(point);
    // hoverKnown_ forces the first lookup, when there is no earlier count to compare with. An
    // empty result is cached as well, so resting over nothing costs no new query until the count
    // differs.
    if (!hoverKnown_ || changes != hoverChanges_) {
      hoverTarget_ = ObjectUnder(point);
      hoverChanges_ = changes;
      hoverKnown_ = true;
    }
    if (Object* target = hoverTarget_.get()) Deliver(*target, false);
  }
}

}  // namespace engine
