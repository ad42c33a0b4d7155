#include "ui/Widgets.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ui/InterfaceStyle.h"

namespace pourfall {

engine::RectTransform* UiNode(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 position,
                              engine::Vec2 size) {
  engine::RectTransform* rt = engine::CreateUiObject(parent.engine(), std::move(name), &parent);
  rt->AnchorAt(anchor, position, size);
  return rt;
}

engine::TextLabel* UiText(engine::Object& parent, std::string name, std::string text, float fontSize, bool bold,
                          engine::Color color, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          engine::Alignment alignment) {
  engine::RectTransform* rt = UiNode(parent, std::move(name), anchor, position, size);
  auto* label = rt->object().AddComponent<engine::TextLabel>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->bold = bold;
  label->color = color;
  label->alignment = alignment;
  label->wrap = false;
  return label;
}

engine::Image* UiRoundedRect(engine::Object& parent, std::string name, engine::Color color, float radius,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::RectTransform* rt = UiNode(parent, std::move(name), anchor, position, size);
  auto* image = rt->object().AddComponent<engine::Image>();
  image->shape = engine::Shape::RoundedRectangle;
  image->cornerRadius = radius;
  image->color = color;
  return image;
}

engine::Button* UiButton(engine::Object& parent, std::string name, std::string caption, bool primary,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick) {
  engine::Image* face = UiRoundedRect(parent, std::move(name), primary ? style::kPrimary : style::kInk,
                                      size.y * 0.5f, anchor, position, size);
  if (!primary) face->outlineThickness = 4;
  engine::Object& o = face->object();
  auto* button = o.AddComponent<engine::Button>();
  button->minimumTouchSize = {style::kTouch, style::kTouch};
  button->onClick.AddListener(std::move(onClick));
  engine::TextLabel* label =
      UiText(o, "Caption", std::move(caption), 38, true, style::kInk, {0.5f, 0.5f}, {0, 0}, size);
  label->raycastTarget = false;
  return button;
}

}  // namespace pourfall
