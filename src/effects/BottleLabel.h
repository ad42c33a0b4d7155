#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {
struct TextTexture;
}

namespace pourfall {

// A short text drawn in the world on its object (a bottle's stack number):
// bold white with a dark outline, centred on the object. It switches itself
// off while the text is empty, so an empty label costs nothing, not even a
// place in the drawing list; add it disabled.
class BottleLabel : public engine::Drawable {
 public:
  static constexpr int kQueue = 3004;  // over the glass and its symbol

  float height = 0.42f;  // of a line of text, in the object's units
  engine::Color color{1, 1, 1, 1};
  engine::Color outlineColor{0.12f, 0.12f, 0.16f, 1};

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);

  int renderQueue() const override { return kQueue; }
  void Draw(engine::DrawContext& ctx) override;

 protected:
  void OnDisable() override;

 private:
  void Release();

  std::string text_;
  // Textures of the text as last drawn, and what they were made for.
  engine::TextTexture* fill_ = nullptr;
  engine::TextTexture* outline_ = nullptr;
  std::string drawnText_;
  int drawnPixels_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace pourfall
