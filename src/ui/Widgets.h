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

}  // namespace pourfall
