#include "ui/NoticeText.h"

#include <algorithm>

#include "engine/animation/Ease.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ui/InterfaceStyle.h"
#include "ui/Widgets.h"

namespace pourfall {
namespace {
// Within the 720-wide reference with a margin, two lines if it must; under
// the board (the tallest ends about 220 units above the bottom edge), so the
// bottles stay in sight.
constexpr engine::Vec2 kPanelSize{660, 180};
constexpr engine::Vec2 kTextSize{620, 160};
constexpr float kFontSize = 52;
constexpr float kPanelAlpha = 0.55f;
constexpr engine::Vec2 kAboveBottom{0, 30};
}  // namespace

NoticeText* NoticeText::Show(engine::Object& canvas, std::string text) {
  engine::Image* panel =
      UiRoundedRect(canvas, "Notice", engine::Color{0, 0, 0, kPanelAlpha}, 28, {0.5f, 0}, kAboveBottom, kPanelSize);
  panel->raycastTarget = false;
  engine::TextLabel* label =
      UiText(panel->object(), "Text", std::move(text), kFontSize, true, style::kWhite, {0.5f, 0.5f}, {0, 0}, kTextSize);
  label->wrap = true;
  label->outline = true;
  label->outlineWidth = 4;
  auto* notice = panel->object().AddComponent<NoticeText>();
  notice->label = label;
  notice->panel = panel;
  return notice;
}

void NoticeText::OnStart() { transform().SetLocalScale(0); }

void NoticeText::OnUpdate() {
  _age += engine().time().deltaTime();
  transform().SetLocalScale(engine::ApplyEase(engine::Ease::Out, std::min(_age / kPopIn, 1.0f)));
  const float shown = std::clamp((kLifetime - _age) / kFadeOut, 0.0f, 1.0f);
  if (label) label->color.a = shown;
  if (panel) panel->color.a = kPanelAlpha * shown;
  if (_age >= kLifetime) engine().Destroy(&object());
}

}  // namespace pourfall
