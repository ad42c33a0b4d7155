/*
 * Draws the label as two cached textures, the outline first and the fill over it. Setting the text
 * only stores it and switches the component on or off; Draw notices that the text, pixel size or
 * cache generation has changed and acquires new textures. Disabling gives them back to the cache.
 */
#include "effects/BottleLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Shader.h"
#include "engine/ui/UiSystem.h"

namespace pourfall {

void BottleLabel::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  SetEnabled(!text_.empty());
}

void BottleLabel::OnDisable() {
  Drawable::OnDisable();
  Release();
}

// The textures go back with the generation they were acquired under, so this must run before
// generation_ is overwritten. With no UI system the pointers are simply dropped.
void BottleLabel::Release() {
  if (engine::UiSystem* ui = engine().FindService<engine::UiSystem>()) {
    ui->textCache().Release(fill_, generation_);
    ui->textCache().Release(outline_, generation_);
  }
  fill_ = outline_ = nullptr;
  drawnText_.clear();
  drawnPixels_ = 0;
}

void BottleLabel::Draw(engine::DrawContext& ctx) {
  if (text_.empty() || !ctx.target().sdlRenderer()) return;
  float alpha = engine::EffectiveAlpha(object());
  if (alpha <= 0) return;

  engine::Vec3 scale = transform().lossyScale();
  // Text height in whole screen pixels: 0.42 at scale 1 and 0.01 units per pixel gives 42, with an
  // outline of 4. The absolute value keeps a vertically flipped object's label visible.
  int pixels = static_cast<int>(std::lround(height * std::fabs(scale.y) / ctx.unitsPerPixel()));
  if (pixels < 4) return;  // too small to read

  engine::UiSystem& ui = engine().Service<engine::UiSystem>();
  engine::TextTextureCache& cache = ui.textCache();
  // The world pass comes before the interface's; the cache must know the renderer.
  cache.BeginPass(ctx.target(), engine().time().frameCount());
  if (cache.generation() != generation_ || drawnText_ != text_ || drawnPixels_ != pixels) {
    Release();
    generation_ = cache.generation();
    int outlinePx = std::max(1, pixels / 10);
    fill_ = cache.Acquire(text_, true, pixels, 0);
    outline_ = fill_ ? cache.Acquire(text_, true, pixels, outlinePx) : nullptr;
    // Recorded even if acquiring failed, so a failure is not retried every frame, only once the
    // text, size or generation changes.
    drawnText_ = text_;
    drawnPixels_ = pixels;
  }
  if (!fill_) return;

  engine::Vec2 centre = ctx.ToPixel(transform().position());
  auto blit = [&](const engine::TextTexture& t, engine::Color c) {
    float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    c.a *= alpha;
    ctx.target().DrawTexture(t.texture, {centre.x - w / 2, centre.y - h / 2}, {w, h}, c);
  };
  if (outline_) blit(*outline_, outlineColor);
  blit(*fill_, color);
}

}  // namespace pourfall
