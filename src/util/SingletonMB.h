#pragma once

#include "engine/core/Component.h"

namespace pourfall {

// Base of a behaviour that stands for its whole scene (or, for the music, for
// the run). `T::Instance` is the newest one created: set on creation, cleared
// when that one is destroyed; an older one still alive is not brought back.
// Derive as `class AudioManager : public SingletonMB<AudioManager>`, or name
// the behaviour it builds on (`SingletonMB<GameManager, LevelState>`, the level
// state being a singleton of its own); a derived OnCreate or OnDestroy calls
// this one's (one that turns a newcomer away, as the disco backdrop does,
// returns before calling it).
template <class T, class Base = engine::Component>
class SingletonMB : public Base {
 public:
  static inline T* Instance = nullptr;

 protected:
  void OnCreate() override {
    Base::OnCreate();
    Instance = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
    Base::OnDestroy();
  }
};

}  // namespace pourfall
