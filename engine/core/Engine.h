#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {

class Animation;
class Input;
class KeyValueStore;
class Physics2D;
class Camera;

// A per-engine singleton that a module keeps its state in (the drawing list,
// the interface roots): made on first use, destroyed after every object and
// after the input, physics and animation systems, so a service's destructor
// must not reach for those.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

struct EngineOptions {
  uint64_t seed = 1;
  // Size of the screen (window or offscreen target) in pixels.
  int screenWidth = 720;
  int screenHeight = 1280;
  // Most physics steps one frame may run; the rest of a long frame is dropped.
  int maxFixedStepsPerFrame = 8;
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
  Input& input() { return *input_; }
  Physics2D& physics() { return *physics_; }
  Animation& animation() { return *animation_; }
  KeyValueStore& store() { return *store_; }
  // Replaces the store (the default keeps values in memory).
  void SetStore(std::unique_ptr<KeyValueStore> store);

  // The engine's instance of a service, made on first use. T must derive from
  // EngineService and be constructible from Engine&.
  template <class T>
  T& Service() {
    auto it = services_.find(typeid(T));
    if (it == services_.end()) it = services_.emplace(typeid(T), std::make_unique<T>(*this)).first;
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  int screenWidth() const { return options_.screenWidth; }
  int screenHeight() const { return options_.screenHeight; }
  void SetScreenSize(int width, int height);
  // The camera that maps the screen to the world; null when there is none.
  Camera* mainCamera() const;
  void SetMainCamera(Camera* camera);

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
      if (auto* t = dynamic_cast<T*>(c)) {
        if (includeInactive || c->object().activeInHierarchy()) out.push_back(t);
      }
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (!c) continue;
      if (auto* t = dynamic_cast<T*>(c)) {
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

  EngineOptions options_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
  Time time_;
  Random random_;
  Scheduler scheduler_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<Animation> animation_;
  std::unique_ptr<KeyValueStore> store_;
  Ref<Camera> mainCamera_;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;  // creation order; null where removed
  bool componentsRemoved_ = false;       // compact components_ at the end of the frame
  std::vector<Component*> pendingStart_;
  std::vector<Object*> batch_;
  int batchDepth_ = 0;
  std::vector<PendingDestroy> pendingDestroy_;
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
