#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class Object;
class Transform;

// A behaviour attached to a scene object. The engine calls its steps:
//   OnCreate    once, when its object is first active (after the whole
//               template or scene it came with exists)
//   OnEnable    each time it becomes enabled on an active object
//   OnStart     once, before its first update and never in the frame it was made
//   OnFixedStep every physics step
//   OnUpdate    every frame, in creation order
//   OnLateUpdate every frame, after routines and animation
//   OnDisable   each time it stops being enabled (also before destruction)
//   OnDestroy   once, when it or its object is destroyed at the end of a frame
// Subscribe to notifications in OnEnable and let go of them in OnDisable.
// OnUpdate, OnFixedStep and OnLateUpdate cost nothing when not overridden: the
// base versions tell the engine to stop calling them, so an override must not
// call the base version.
class Component : public Tracked {
 public:
  Component() = default;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an active object, and created.
  bool isActiveAndEnabled() const { return notifiedEnabled_; }
  bool started() const { return started_; }
  // Removal requested with Engine::Destroy(component); takes effect at the end of the frame.
  bool removeRequested() const { return removeRequested_; }

  // A component whose per-frame steps would find nothing to do until
  // something outside it changes leaves the frame's lists (fixed step, update,
  // late update) until woken, so a board at rest costs no visits. Sleep waits
  // for Wake() from whoever makes that change; SleepUntilMoved also wakes
  // when its object's world pose may have changed (its own transform or an
  // ancestor's was set, or the parent chain changed). Among the components
  // that run, the order of calls is unchanged.
  void Sleep();
  void SleepUntilMoved();
  void Wake();
  bool asleep() const { return asleep_; }

  // Runs the routine at once up to its first wait, then on later frames. It
  // stops when this object is destroyed or deactivated (not when this
  // component is merely disabled). Refused, with a warning, on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Input and animation events; override to react.
  // The primary pointer went down over this object's collider (the nearest one).
  virtual void OnPointerDown() {}
  // The primary pointer is over this object's collider this frame.
  virtual void OnPointerOver() {}
  // An animation state of this object's animator reached an event.
  virtual void OnAnimationEvent(std::string_view name) { (void)name; }

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { skipUpdate_ = true; }
  virtual void OnFixedStep() { skipFixedStep_ = true; }
  virtual void OnLateUpdate() { skipLateUpdate_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class Object;

  Object* object_ = nullptr;
  size_t registryIndex_ = 0;  // place in the engine's creation-ordered list
  // Place in each per-frame step's list (fixed step, update, late update), or
  // kNotListed once the base version said there is nothing to call there.
  static constexpr uint32_t kNotListed = UINT32_MAX;
  uint32_t stepIndex_[3] = {kNotListed, kNotListed, kNotListed};
  uint64_t createdFrame_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool notifiedEnabled_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool removeRequested_ = false;
  bool destroyed_ = false;  // OnDestroy ran
  bool asleep_ = false;
  bool wakeOnMove_ = false;  // asleep until Wake() or its object's pose changes
  // Set by the base versions of the per-frame steps: nothing to call there.
  bool skipUpdate_ = false;
  bool skipFixedStep_ = false;
  bool skipLateUpdate_ = false;
};

}  // namespace engine
