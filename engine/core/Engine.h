#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {

// The modules an engine hosts, named here and included only where used.
class Animation;
class Camera;
class Input;
class KeyValueStore;
class Physics2D;
class RenderWorld;
class StoreService;

struct EngineOptions {
  uint64_t seed = 1;
  // Size of the screen (window or offscreen target) in pixels.
  int screenWidth = 720;
  int screenHeight = 1280;
  // Most physics steps one frame may run; the rest of a long frame is dropped.
  int maxFixedStepsPerFrame = 8;
  // False when no frame will ever be looked at (a headless run that keeps no
  // picture): behaviours that only feed the drawing may then skip their work,
  // but never a random draw or anything the game's rules read.
  bool framesDrawn = true;
};

// One running game: its objects, scenes, clock, routines, physics, input and
// store. RunFrame advances it by one frame in this order:
//   1. clock       game time += real time x time scale
//   2. start       OnStart of components made on earlier frames
//   3. input       queued pointer and key events; presses reach colliders, and
//                  only components that have started (a tile made during this
//                  frame hears no press until it starts on the next)
//   4. fixed steps OnFixedStep, then one physics step, as often as game time holds steps
//   5. update      OnUpdate, in creation order
//   6. routines    waits that are over resume, in the order they suspended
//   7. animation   animators advance; state events fire
//   8. late update OnLateUpdate
//   9. render      frame hooks (drawing)
//  10. end         due destructions and component removals, then a requested scene load
// Modules plug in as services (EngineService), stepped at the points above.
// The host calls RunFrame in its own loop (real clock in a window, a fixed step
// headless), so a browser can drive it too. The newest live Engine is current.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  Time& time() { return time_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }

  // --- Services --------------------------------------------------------------
  // The engine's instance of a service, made on first use, from Engine& when
  // T can be made from one.
  template <class T>
  T& Service() {
    static_assert(std::is_base_of_v<EngineService, T>);
    if (T* found = FindService<T>()) return *found;
    if constexpr (std::is_constructible_v<T, Engine&>) {
      return AddService(std::make_unique<T>(*this));
    } else {
      return AddService(std::make_unique<T>());
    }
  }
  // Null until the service is made or added.
  template <class T>
  T* FindService() const {
    const size_t slot = ServiceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
  }
  // Hands the engine a service made elsewhere (the program's sound), in place
  // of any of the same type, which is destroyed.
  template <class T>
  T& AddService(std::unique_ptr<T> service) {
    static_assert(std::is_base_of_v<EngineService, T>);
    assert(service && "AddService needs a service");
    T& added = *service;
    AddService(ServiceSlot<T>(), std::move(service));
    return added;
  }

  // The hosted modules by their usual names. Templates only so that core can
  // name them without including them: the caller includes the module it uses.
  template <class T = Input>
  T& input() {
    return Service<T>();
  }
  template <class T = Physics2D>
  T& physics() {
    return Service<T>();
  }
  template <class T = Animation>
  T& animation() {
    return Service<T>();
  }
  template <class T = StoreService>
  KeyValueStore& store() {
    return Service<T>().store();
  }
  // Replaces the store (the default keeps values in memory).
  template <class T = StoreService>
  void SetStore(std::unique_ptr<KeyValueStore> store) {
    Service<T>().Replace(std::move(store));
  }
  // The camera that maps the screen to the world; null when there is none.
  template <class T = RenderWorld>
  Camera* mainCamera() {
    return Service<T>().mainCamera();
  }
  template <class T = RenderWorld>
  void SetMainCamera(Camera* camera) {
    Service<T>().SetMainCamera(camera);
  }

  int screenWidth() const { return options_.screenWidth; }
  int screenHeight() const { return options_.screenHeight; }
  bool framesDrawn() const { return options_.framesDrawn; }
  void SetScreenSize(int width, int height);

  // --- Objects ---------------------------------------------------------------
  // An empty, active object; under `parent` or at the root of the active scene.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Builds the template's tree at a world position and z rotation under an
  // optional parent; every component is created, then enabled, before this returns.
  Object* Instantiate(const Template& t, Vec3 position, float rotation = 0, Object* parent = nullptr);
  // As above, keeping the position the template gave its root, relative to the parent.
  Object* Instantiate(const Template& t, Object* parent = nullptr);
  // Destroys the object and its children at the end of this frame, or at the
  // end of the frame in which `delay` seconds of game time have run out.
  void Destroy(Object* object, float delay = 0);
  // Removes one component at the end of the frame.
  void Destroy(Component* component);
  // Moves the object's root to the scene that survives scene loads.
  void DontDestroyOnLoad(Object* object);

  // Every component of type T in the loaded scenes, in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (!c) continue;
      if (auto* t = ComponentCast<T>(c)) {
        if (includeInactive || c->object().activeInHierarchy()) out.push_back(t);
      }
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (!c) continue;
      if (auto* t = ComponentCast<T>(c)) {
        if (includeInactive || c->object().activeInHierarchy()) return t;
      }
    }
    return nullptr;
  }
  // Every object in creation order (destroyed ones are gone after their frame).
  std::vector<Object*> AllObjects() const;
  size_t objectCount() const { return objects_.size(); }

  // --- Scenes ----------------------------------------------------------------
  // Scenes are built in code; the build index is the registration order.
  int RegisterScene(std::string name, std::function<void(Engine&)> build);
  // Takes effect at the end of the frame. False for an unknown name or index.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Loads a scene at once, outside a frame (hosts and tests start this way).
  bool LoadSceneNow(std::string_view name);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  int sceneCount() const { return static_cast<int>(sceneDefs_.size()); }

  // --- Frame -----------------------------------------------------------------
  void RunFrame(double realDeltaSeconds);
  // Called in the render phase of every frame, in the order added.
  int AddRenderHook(std::function<void()> hook);
  void RemoveRenderHook(int id);
  // Every hook: a copy of the game that must draw nothing (a trial in a forked process).
  void RemoveRenderHooks() { renderHooks_.clear(); }
  bool insideFrame() const { return insideFrame_; }

 private:
  friend class Object;
  friend class Component;

  struct SceneDef {
    std::string name;
    std::function<void(Engine&)> build;
  };
  struct PendingDestroy {
    Ref<Object> object;
    double due;
  };

  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  void FlushBatch();
  void Register(Component* c);
  // Lifecycle of a subtree that just became active or inactive in the hierarchy.
  void Activate(Object& root);
  void Deactivate(Object& root);
  void Create(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);

  void RunStarts();
  void RunFixedSteps();
  void EndOfFrame();
  void DestroyDue();
  void DestroyNow(std::vector<Object*> roots);
  void RemoveComponents();
  void Unregister(Component* c);
  void LoadPendingScene();
  void BuildScene(int index);
  void SetSceneRecursive(Object& o, Scene* scene);
  // Each service type's index in services_, the same in every engine: found
  // without hashing, as modules are asked for often.
  static size_t NextServiceSlot();
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  void AddService(size_t slot, std::unique_ptr<EngineService> service);
  // Calls `step` on every service, in the order they were registered; one
  // made meanwhile is stepped too.
  template <class Step>
  void StepServices(Step step) {
    for (size_t i = 0; i < serviceOrder_.size(); ++i) step(*serviceOrder_[i]);
  }

  EngineOptions options_;
  std::vector<std::unique_ptr<EngineService>> serviceOrder_;  // registration order
  std::vector<EngineService*> services_;                      // by ServiceSlot; null where absent
  Time time_;
  Random random_;
  Scheduler scheduler_;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;  // creation order; null where removed
  // Per frame step, the components that have not shown they leave it to the
  // base version, in creation order (null where one left or went): a frame
  // visits those only, not every component.
  enum StepList : uint8_t { kFixedStepList, kUpdateList, kLateUpdateList, kStepLists };
  struct StepMembers {
    std::vector<Component*> members;
    // Beside each member: started and enabled, kept here so a pass skips the
    // others without reading them (a big board has thousands).
    std::vector<uint8_t> ready;
    size_t holes = 0;  // removed members still in place
  };
  StepMembers stepLists_[kStepLists];
  template <class Step>
  void RunComponentStep(StepList list, bool Component::*skipped, Step step);
  void Unlist(Component& c, StepList list);
  void ReadyChanged(const Component& c);
  size_t componentHoles_ = 0;  // removed components still in components_
  // Held by reference: one destroyed before its start drops out by itself,
  // with no search of the list (a scene unload destroys thousands).
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Object*> batch_;
  int batchDepth_ = 0;
  std::vector<PendingDestroy> pendingDestroy_;
  // The earliest of their times: until then a frame need not look through them
  // (a watched move keeps hundreds of effects waiting to go).
  double nextDestroyDue_ = std::numeric_limits<double>::infinity();
  std::vector<Ref<Component>> pendingRemove_;

  std::vector<SceneDef> sceneDefs_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  int pendingLoad_ = -1;

  struct RenderHook {
    int id;
    std::function<void()> hook;
  };
  std::vector<RenderHook> renderHooks_;
  int nextHookId_ = 1;
  double fixedAccumulator_ = 0;
  bool insideFrame_ = false;
  Engine* previous_ = nullptr;
};

// Shorthands for the current engine, for game code.
inline Engine& CurrentEngine() { return Engine::Current(); }
inline Time& GameTime() { return Engine::Current().time(); }
inline Random& Rng() { return Engine::Current().random(); }

}  // namespace engine
