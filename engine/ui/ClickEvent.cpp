/*
 * Keeps listeners under ids that count up and are not reused, so a stale id removes nothing.
 */
#include "engine/ui/ClickEvent.h"

#include <algorithm>

namespace engine {

int ClickEvent::AddListener(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void ClickEvent::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; }),
                   listeners_.end());
}

void ClickEvent::Invoke() {
  // A copy keeps the loop valid when a listener changes the list; one removed meanwhile still
  // runs.
  auto listeners = listeners_;
  for (auto& e : listeners) {
    if (e.fn) e.fn();
  }
}

}  // namespace engine
