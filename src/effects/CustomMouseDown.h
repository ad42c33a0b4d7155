#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace pourfall {

// Turns a press on its object's collider into calls: the authored ones
// first, then this instance's notification.
class CustomMouseDown : public engine::Component {
 public:
  std::vector<std::function<void()>> OnMouseDownEvent;
  engine::Notification<> OnMouseDownAction;

  void OnPointerDown() override;
};

}  // namespace pourfall
