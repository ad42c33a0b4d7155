#pragma once

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

// Shared between a live thing and every Ref to it; cleared when the thing is
// really destroyed (at the end of the frame), never while it is still present.
struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at: scene objects and components.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<LifeToken>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  const std::shared_ptr<LifeToken>& life() const { return life_; }
  bool alive() const { return life_->alive; }

 protected:
  ~Tracked() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

// A safe handle: reads as empty once its target has been destroyed, so code
// that outlives a tile can ask whether it still exists without touching freed
// memory.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    assert(get() && "Ref used after its target was destroyed");
    return get();
  }
  T& operator*() const { return *operator->(); }

  // Identity comparison; two empty refs are equal.
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
