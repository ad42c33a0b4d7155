#include "ui/NoticeText.h"

#include <algorithm>

#include "engine/animation/Ease.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ui/InterfaceStyle.h"
#include "ui/Widgets.h"

namespace pourfall {
namespace {
// Within the 720-wide reference with a margin; two lines if it must.
constexpr engine::Vec2 kSize{640, 150};
constexpr float kFontSize = 52;
}  // namespace

NoticeText* NoticeText::Show(engine::Object& canvas, std::string text) {
  engine::TextLabel* label =
      UiText(canvas, "Notice", std::move(text), kFontSize, true, style::kWhite, {0.5f, 0.5f}, {0, 0}, kSize);
  label->wrap = true;
  label->outline = true;
  label->outlineWidth = 4;
  auto* notice = label->object().AddComponent<NoticeText>();
  notice->label = label;
  return notice;
}

void NoticeText::OnStart() { transform().SetLocalScale(0); }

void NoticeText::OnUpdate() {
  _age += engine().time().deltaTime();
  transform().SetLocalScale(engine::ApplyEase(engine::Ease::Out, std::min(_age / kPopIn, 1.0f)));
  if (label) label->color.a = std::clamp((kLifetime - _age) / kFadeOut, 0.0f, 1.0f);
  if (_age >= kLifetime) engine().Destroy(&object());
}

}  // namespace pourfall
