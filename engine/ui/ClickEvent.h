#pragma once

#include <functional>
#include <vector>

namespace engine {

// The listeners a button calls when it is clicked, in the order added.
class ClickEvent {
 public:
  using Listener = std::function<void()>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls the listeners present when it starts; one may add or remove others.
  void Invoke();

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
