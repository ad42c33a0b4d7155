#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Ends a subscription when it goes out of scope (or on Unsubscribe).
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Unsubscribe();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Unsubscribe(); }

  void Unsubscribe() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// A notification that anyone may raise and anyone may hear. Delivery is
// synchronous, in subscription order, to the subscribers present when it was
// raised: a handler added or removed during a delivery does not change it.
// Handlers are not told who raised it.
template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    auto slot = std::make_shared<Slot>(Slot{std::move(handler)});
    state_->slots.push_back(slot);
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([weakState, weakSlot] {
      auto state = weakState.lock();
      auto slot = weakSlot.lock();
      if (!state || !slot) return;
      auto& slots = state->slots;
      for (auto it = slots.begin(); it != slots.end(); ++it) {
        if (*it == slot) {
          slots.erase(it);
          break;
        }
      }
    });
  }

  void Raise(Args... args) const {
    if (state_->slots.empty()) return;
    // The snapshot keeps each handler alive through its call.
    auto snapshot = state_->slots;
    for (auto& slot : snapshot) slot->handler(args...);
  }

  size_t SubscriberCount() const { return state_->slots.size(); }

 private:
  struct Slot {
    Handler handler;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
