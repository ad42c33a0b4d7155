#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Object;
class TextLabel;
}  // namespace engine

namespace pourfall {

// A line low on the screen, under the board, telling the player what the game does
// by itself: it pops in, stays, fades and removes itself.
class NoticeText : public engine::Component {
 public:
  static constexpr float kPopIn = 0.15f;    // seconds growing to full size
  static constexpr float kFadeOut = 0.3f;   // seconds fading at the end
  static constexpr float kLifetime = 1.6f;  // seconds from its start to its removal

  engine::TextLabel* label = nullptr;
  engine::Image* panel = nullptr;  // dims the board behind the words

  // Puts `text` up on the interface canvas `canvas`.
  static NoticeText* Show(engine::Object& canvas, std::string text);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  float _age = 0;
};

}  // namespace pourfall
