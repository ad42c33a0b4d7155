#include "effects/CustomMouseDown.h"

namespace pourfall {

void CustomMouseDown::OnPointerDown() {
  // A copy: a call may change the authored list.
  auto calls = OnMouseDownEvent;
  for (auto& call : calls) {
    if (call) call();
  }
  OnMouseDownAction.Raise();
}

}  // namespace pourfall
