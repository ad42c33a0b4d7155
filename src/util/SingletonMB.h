#pragma once

#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "util/TypeName.h"

namespace pourfall {

// Base of a behaviour that exists once per scene: Instance finds it on first
// use and keeps it until its object is destroyed. Derive as
// `class AudioManager : public SingletonMB<AudioManager>`.
template <class T>
class SingletonMB : public engine::Component {
 public:
  static T* Instance() {
    std::lock_guard<std::mutex> guard(_lock);
    if (T* cached = _instance.get()) return cached;
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return nullptr;
    std::vector<T*> found = engine->FindObjectsOfType<T>();
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() >= 2) {
      engine::Log::Warning("There is more than one manager of this type in this scene : " + TypeName(typeid(T)));
    }
    return _instance.get();
  }

  // Activates or deactivates the object of Instance, if there is one.
  static void SetActive(bool active) {
    if (T* instance = Instance()) instance->object().SetActive(active);
  }

  static bool IsQuitting() { return _isQuitting; }
  // The host calls this when the application shuts down.
  static void OnApplicationQuit() { _isQuitting = true; }

 protected:
  // Called when the instance's object is destroyed.
  virtual void OnDestroySpecific() {}

  void OnDestroy() override {
    {
      std::lock_guard<std::mutex> guard(_lock);
      if (_instance.get() == static_cast<T*>(this)) _instance = nullptr;
    }
    OnDestroySpecific();
  }

 private:
  static inline engine::Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool _isQuitting = false;
};

}  // namespace pourfall
