#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Alignment.h"

namespace engine {
class Button;
class Image;
class Object;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace pourfall {

// Small builders for the interface's pieces, used by its templates.
engine::RectTransform* UiNode(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 position,
                              engine::Vec2 size);
engine::TextLabel* UiText(engine::Object& parent, std::string name, std::string text, float fontSize, bool bold,
                          engine::Color color, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                          engine::Alignment alignment = engine::Alignment::Center);
engine::Image* UiRoundedRect(engine::Object& parent, std::string name, engine::Color color, float radius,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A filled (primary) or outlined (secondary) button with a centred caption.
engine::Button* UiButton(engine::Object& parent, std::string name, std::string caption, bool primary,
                         engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick);

// The two looks of an on/off switch; the caller shows exactly one.
struct UiSwitchFaces {
  engine::Object* on = nullptr;
  engine::Object* off = nullptr;
};
// A switch the size of a touch target: each look is a pill in its state's
// colour with the knob at its end and the state in words, so on and off
// differ in more than colour. Both looks start shown.
UiSwitchFaces UiSwitch(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 position,
                       std::function<void()> onToggle);

}  // namespace pourfall
