#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextTextureCache.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class Canvas;
class Object;
class RenderTarget;

// The interface of one engine: its enabled canvases in drawing order, one
// overlay pass per canvas, the fonts and text textures, and the one press
// interceptor that lets the interface take a press before the world does.
class UiSystem : public EngineService {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  FontLibrary& fonts() { return fonts_; }
  TextTextureCache& textCache() { return textCache_; }

  // Enabled canvases, bottom first.
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // The object that a press at the screen point lands on: the topmost
  // raycast-target graphic or button of the topmost canvas. Null when the
  // press would reach the world.
  Object* Raycast(Vec2 screen);
  // Gives the press to the button it lands on, if any; true when the
  // interface took it.
  bool HandlePress(Vec2 screen);

  void DrawCanvas(Canvas& canvas, RenderTarget& target);
  // Frees the text textures now; call before destroying a target that this
  // engine drew on if the engine will go on drawing on another one.
  void ReleaseTextures() { textCache_.Clear(); }

  // Called by canvases.
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  void Resort();

 private:
  void DrawObject(Object& o, const UiFrame& parent, float alpha, bool root);
  Object* RaycastObject(Object& o, const UiFrame& parent, Vec2 point, bool root);

  Engine& engine_;
  FontLibrary fonts_;  // before the cache, which is destroyed first
  TextTextureCache textCache_{fonts_};
  UiPainter painter_;
  std::vector<Canvas*> canvases_;
  uint64_t nextSeq_ = 1;
  int interceptorId_ = 0;
};

}  // namespace engine
