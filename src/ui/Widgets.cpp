/*
 * Builds interface pieces in layers: an anchored node first, then a label or a rounded image on
 * such a node, then buttons and switches put together from those. Each piece becomes a child of
 * the given parent, and the caller gets back a pointer to the part it may still want to adjust or
 * show and hide.
 */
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
  // A corner radius of half the height turns the short ends into half circles: a button 100 high
  // gets a radius of 50.
  engine::Image* face = UiRoundedRect(parent, std::move(name), primary ? style::kPrimary : style::kInk, size.y * 0.5f,
                                      anchor, position, size);
  if (!primary) face->outlineThickness = 4;
  engine::Object& o = face->object();
  auto* button = o.AddComponent<engine::Button>();
  button->minimumTouchSize = {style::kTouch, style::kTouch};
  button->onClick.AddListener(std::move(onClick));
  engine::TextLabel* label =
      UiText(o, "Caption", std::move(caption), 38, true, style::kInk, {0.5f, 0.5f}, {0, 0}, size);
  // The caption is as large as the button and lies over it, so it is kept out of raycasts to leave
  // touches to the face beneath.
  label->raycastTarget = false;
  return button;
}

namespace {

// Shared by the node that takes the touches and the pill drawn inside it, so the two coincide.
constexpr engine::Vec2 kSwitchSize{150, 72};

engine::Object* SwitchFace(engine::Object& parent, bool on) {
  const engine::Vec2 centre{0.5f, 0.5f};
  engine::Image* pill = UiRoundedRect(parent, on ? "On" : "Off", on ? style::kDone : style::kSwitchOff,
                                      kSwitchSize.y / 2, centre, {0, 0}, kSwitchSize);
  pill->raycastTarget = false;
  engine::Object& face = pill->object();
  // The knob sits (150 - 72) / 2 = 39 units from the centre, to the right when on and to the left
  // when off. Being 60 across, it reaches 69 of the pill's half width of 75, which leaves the same
  // margin of 6 at the end as above and below.
  const float knobX = (kSwitchSize.x - kSwitchSize.y) / 2 * (on ? 1.0f : -1.0f);
  engine::RectTransform* knob = UiNode(face, "Knob", centre, {knobX, 0}, {kSwitchSize.y - 12, kSwitchSize.y - 12});
  auto* disc = knob->object().AddComponent<engine::Image>();
  disc->shape = engine::Shape::Ellipse;
  disc->color = style::kWhite;
  disc->raycastTarget = false;
  // The word goes on the side away from the knob. When on, its centre is at -35.1 and its box, 78
  // wide, ends at 3.9, short of the knob's edge at 9.
  UiText(face, "State", on ? "ON" : "OFF", 28, true, on ? style::kInk : style::kWhite, centre, {-knobX * 0.9f, 0},
         {kSwitchSize.x - kSwitchSize.y, kSwitchSize.y});
  return &face;
}

}  // namespace

// A single button on the outer node serves both looks, so a press calls the same onToggle
// whichever is showing. Nothing here changes the looks on a press; that is left to the caller.
UiSwitchFaces UiSwitch(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 position,
                       std::function<void()> onToggle) {
  engine::RectTransform* hit = UiNode(parent, std::move(name), anchor, position, kSwitchSize);
  auto* button = hit->object().AddComponent<engine::Button>();
  button->minimumTouchSize = {style::kTouch, style::kTouch};
  button->onClick.AddListener(std::move(onToggle));
  return {SwitchFace(hit->object(), true), SwitchFace(hit->object(), false)};
}

}  // namespace pourfall
