#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Engine;
class Object;

// Key codes: printable keys are their lower-case ASCII code.
namespace keys {
constexpr int kEscape = 27;
constexpr int kReturn = 13;
constexpr int kSpace = 32;
constexpr int kBackspace = 8;
}  // namespace keys

// The primary pointer (mouse button or first touch) and the keyboard. Hosts
// and tests queue events; they take effect early in the next frame, after its
// first starts, when a press also reaches the started components of the object
// whose collider is under the pointer.
class Input : public EngineService {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}

  // Screen points in pixels, origin at the bottom left, y up.
  void QueuePointerDown(Vec2 screen);
  void QueuePointerUp(Vec2 screen);
  void QueuePointerMove(Vec2 screen);
  void QueueKeyDown(int key);
  void QueueKeyUp(int key);
  // A press and release aimed at a world point. It is put on the screen through
  // the camera as it stands when the press is delivered, so a tap queued before
  // a frame whose first starts move the camera still lands where it was aimed.
  // The bot and replays tap this way.
  void QueueTapAt(Vec2 world);
  // The steps of a drag aimed at world points the same way, one per call.
  void QueuePointerDownAt(Vec2 world);
  void QueuePointerMoveAt(Vec2 world);
  void QueuePointerUpAt(Vec2 world);

  // This frame's state.
  bool pointerDown() const { return pointerDown_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerUp() const { return pointerUp_; }
  // False until the pointer has been seen somewhere.
  bool hasPointer() const { return hasPointer_; }
  Vec2 pointerPosition() const { return pointer_; }
  // The pointer on the board plane, through the main camera (screen = world without one).
  Vec3 pointerWorldPosition() const;
  bool keyDown(int key) const { return keysDown_.count(key) > 0; }
  bool keyHeld(int key) const { return keysHeld_.count(key) > 0; }
  bool anyKeyHeld() const { return !keysHeld_.empty(); }
  bool keyUp(int key) const { return keysUp_.count(key) > 0; }

  // The object whose enabled collider under the world point is nearest the
  // camera (smallest z; the first made on a tie), triggers included, layer
  // "Ignore Raycast" excluded. Null when there is none.
  Object* ObjectUnder(Vec2 worldPoint) const;
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;

  // Interface layers see a press before the world does: an interceptor that
  // returns true takes the press, and no collider hears it.
  using PressInterceptor = std::function<bool(Vec2 screen)>;
  int AddPressInterceptor(PressInterceptor interceptor);
  void RemovePressInterceptor(int id);

  // Called by the engine at the start of each frame.
  void BeginFrame();
  void OnInput() override { BeginFrame(); }

 private:
  enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    Vec2 position;
    int key;
    bool inWorld = false;  // position is a world point, placed on the screen at delivery
  };
  void Deliver(Object& target, bool press);
  bool Intercepted(Vec2 screen);

  Engine& engine_;
  std::vector<Event> queue_;
  Vec2 pointer_{};
  bool hasPointer_ = false;
  bool pointerDown_ = false;
  bool pointerHeld_ = false;
  bool pointerUp_ = false;
  // The object under the resting pointer, as of the physics' count of changes there.
  Ref<Object> hoverTarget_;
  uint64_t hoverChanges_ = 0;
  bool hoverKnown_ = false;
  std::set<int> keysDown_, keysHeld_, keysUp_;
  struct Interceptor {
    int id;
    PressInterceptor fn;
  };
  std::vector<Interceptor> interceptors_;
  int nextInterceptor_ = 1;
};

}  // namespace engine
