#include "level/FadeTemplate.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pourfall {
namespace {

constexpr float kFadeSeconds = 0.4f;
constexpr float kFadeInVeil = 0.6f;  // opacity the fade-in starts from

// Removes the overlay once it has faded in, so it never covers the board.
class FadeCanvas : public engine::Component {
 public:
  void OnAnimationEvent(std::string_view name) override {
    if (name == "SelfDestroyForAnimator") engine().Destroy(&object());
  }
};

std::shared_ptr<const engine::AnimatorController> FadeController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle", 0);
    // The level shows through at once and clears quickly: a veil, not a blackout.
    c->AddState("FadeIn", kFadeSeconds)
        .Alpha("", {{0, kFadeInVeil}, {kFadeSeconds, 0}}, engine::Ease::Out)
        .Event(kFadeSeconds, "SelfDestroyForAnimator");
    c->AddState("FadeOut", kFadeSeconds).Alpha("", {{0, 0}, {kFadeSeconds, 1}}, engine::Ease::Out);
    c->SetDefaultState("Idle");
    return c;
  }();
  return controller;
}

void BuildFade(engine::Object& root) {
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(1000);
  root.AddComponent<engine::RectTransform>()->Stretch();
  auto* image = root.AddComponent<engine::Image>();
  image->color = engine::Color::FromHex(0x1E1E2A);
  image->raycastTarget = false;
  root.alpha = 0;
  root.AddComponent<engine::Animator>(FadeController());
  root.AddComponent<FadeCanvas>();
}

}  // namespace

void RegisterFadeTemplate() { engine::Templates::Register({"FadeCanvas", BuildFade}); }

}  // namespace pourfall
