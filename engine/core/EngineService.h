#pragma once

namespace engine {

class Engine;

// A module of one engine (physics, input, animation, drawing, interface,
// sound, store): registered with the engine, found by its type, and stepped
// at the named points of the frame (see Engine). Services are stepped in the
// order they were registered, and destroyed after every object, newest first.
class EngineService {
 public:
  virtual ~EngineService() = default;

  // Once, when the engine takes the service.
  virtual void OnRegistered(Engine&) {}
  // 3. input: queued events take effect.
  virtual void OnInput() {}
  // 4. fixed steps: after each round of OnFixedStep, `step` seconds.
  virtual void OnPhysicsStep(float /*step*/) {}
  // 7. animation: the frame's game time, `dt` seconds.
  virtual void OnAnimate(float /*dt*/) {}
  // 9. render: before the render hooks.
  virtual void OnRender() {}
  // 10. end: after destructions and any scene load.
  virtual void OnFrameEnd() {}
  // After a scene has been built (a moment when a short pause is not noticed).
  virtual void OnSceneLoaded() {}
};

}  // namespace engine
