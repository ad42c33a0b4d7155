#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

// A scene object: a named node of the hierarchy with a transform, a layer and
// components. Objects are made by the Engine (CreateObject, Instantiate) and
// owned by it; destroying one is deferred to the end of the frame.
class Object : public Tracked {
 public:
  Object(Engine& engine, std::string name);
  ~Object();

  std::string name;
  Transform transform{*this};
  // Opacity multiplier for this object's renderers and its children's.
  float alpha = 1;

  Engine& engine() const { return *engine_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Deactivating disables the components of this object and its children and
  // stops their routines; activating enables them again.
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    layerChanges_.fetch_add(1, std::memory_order_relaxed);
  }
  // Counts every change of any object's layer (queries filter by layer).
  static uint64_t layerChanges() { return layerChanges_.load(std::memory_order_relaxed); }
  void SetLayer(std::string_view layerName);

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // First direct child with that name; "a/b" walks down.
  Object* FindChild(std::string_view path) const;
  bool IsDescendantOf(const Object* ancestor) const;
  // keepWorld keeps the world position, rotation and scale; otherwise the
  // local values stay and the world ones change with the new parent.
  void SetParent(Object* parent, bool keepWorld = true);

  // Changes whenever this object's subtree gains or loses an object or a
  // component, or an object in it is activated or deactivated: what a
  // hierarchy walk from here finds can only differ when it has changed. No
  // two objects ever show the same value, so a cache keyed by object and
  // version cannot mistake a new object at an old one's address for it.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // Destruction was requested and has not yet happened (it is still present).
  bool destroyRequested() const { return destroyRequested_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
  }

  // This object first, then its descendants depth-first; inactive objects
  // only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    return FindBelow<T>(includeInactive);
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component);
  // Bumps the hierarchy version of this object and its ancestors.
  void HierarchyChanged();
  // Its pose may have changed: components asleep until moved wake.
  void WakeMovedSleepers();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    CollectBelow(out, includeInactive);
  }
  // The walks below an object already known to count: a child under it is
  // active in the hierarchy exactly when it is active itself, so no walk
  // climbs back to the root for each object.
  template <class T>
  T* FindBelow(bool includeInactive) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_) {
      if (!includeInactive && !child->activeSelf_) continue;
      if (auto* t = child->FindBelow<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void CollectBelow(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    for (auto* child : children_) {
      if (includeInactive || child->activeSelf_) child->CollectBelow(out, includeInactive);
    }
  }

  Engine* engine_;
  Scene* scene_ = nullptr;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = Layers::kDefault;
  bool activeSelf_ = true;
  bool live_ = false;  // its creation batch has been flushed
  bool destroyRequested_ = false;
  bool dying_ = false;  // inside the end-of-frame destruction pass
  uint64_t hierarchyVersion_ = NextHierarchyVersion();
  uint32_t movedSleepers_ = 0;  // components asleep until this object moves (at most)

  static inline std::atomic<uint64_t> layerChanges_{0};
  // Atomic because engines may run side by side on threads.
  static uint64_t NextHierarchyVersion() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}

}  // namespace engine
