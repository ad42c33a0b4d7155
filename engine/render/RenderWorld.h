#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {

class Drawable;
class RenderTarget;

// Everything one engine draws: the enabled drawables of the world and, after
// them, overlay passes (interface canvases) in the order they were added.
class RenderWorld : public EngineService {
 public:
  explicit RenderWorld(Engine& engine) : engine_(engine) {}

  Color background = Color::FromHex(0x1E1E2A);

  // The camera that maps the screen to the world; null when there is none.
  Camera* mainCamera() const { return mainCamera_.get(); }
  void SetMainCamera(Camera* camera) { mainCamera_ = camera; }

  void Add(Drawable* d);
  void Remove(Drawable* d);
  size_t drawableCount() const { return drawables_.size(); }

  using OverlayPass = std::function<void(RenderTarget&)>;
  int AddOverlay(OverlayPass pass);
  void RemoveOverlay(int id);

  // Clears the target and draws the frame (not presented).
  void DrawFrame(RenderTarget& target);

 private:
  struct Overlay {
    int id;
    OverlayPass pass;
  };
  Engine& engine_;
  Ref<Camera> mainCamera_;
  struct SortKey {
    int queue;
    float z;
    uint64_t order;
    Drawable* drawable;
  };
  // Each with the order it was added in, which breaks ties when drawing; keyed
  // so that a bottle leaving the board does not scan every drawable.
  std::unordered_map<Drawable*, uint64_t> drawables_;
  std::vector<SortKey> sorted_;  // reused each frame
  std::vector<Overlay> overlays_;
  uint64_t nextOrder_ = 0;
  int nextOverlay_ = 1;
};

}  // namespace engine
