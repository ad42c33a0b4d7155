#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;

// Calls onClick when the pointer goes down on it: on its rect (grown to the
// minimum touch size) or on a raycast-target graphic of it or its children,
// if nothing of the interface is above. A button that is not interactable
// still takes the press, so it never falls through to the world, but does
// nothing. Hide one with Object::SetActive.
class Button : public Component {
 public:
  bool interactable = true;
  ClickEvent onClick;

  // Tints for the target graphic (the first Graphic on this object unless set).
  Color normalTint{1, 1, 1, 1};
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> targetGraphic;

  // The rect is hit-tested as at least this large (canvas units), about its centre.
  Vec2 minimumTouchSize{88, 88};

  // Down on this button and not yet released.
  bool pressed() const { return pressed_; }
  // Where a press counts, in canvas units: its rect grown to the minimum touch size.
  Rect touchRect() const;
  Rect TouchRectFor(const Rect& rect) const;

  // What a press does: marks it pressed and calls onClick when interactable.
  void Press();

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  Graphic* graphic();
  void ApplyTint();

  bool pressed_ = false;
};

}  // namespace engine
