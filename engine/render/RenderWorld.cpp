/*
 * Builds a frame in two layers: the registered drawables, sorted and drawn through the main
 * camera, then the overlay passes straight onto the target. Without a camera the first layer is
 * skipped, but overlays still run. Presenting is left to the caller.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"

namespace engine {

// Adding a drawable twice keeps its first order, since emplace does not replace an entry.
void RenderWorld::Add(Drawable* d) { drawables_.emplace(d, nextOrder_++); }

void RenderWorld::Remove(Drawable* d) { drawables_.erase(d); }

int RenderWorld::AddOverlay(OverlayPass pass) {
  overlays_.push_back({nextOverlay_, std::move(pass)});
  return nextOverlay_++;
}

void RenderWorld::RemoveOverlay(int id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
                  overlays_.end());
}

void RenderWorld::DrawFrame(RenderTarget& target) {
  target.Clear(background);
  if (Camera* camera = engine_.mainCamera()) {
    // Sort keys are read once per drawable, not once per comparison.
    sorted_.clear();
    for (auto [d, order] : drawables_) sorted_.push_back({d->renderQueue(), d->transform().position().z, order, d});
    // In one queue, z 5 is drawn before z 1, so the smaller z ends up on top.
    std::sort(sorted_.begin(), sorted_.end(), [](const SortKey& a, const SortKey& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      if (a.z != b.z) return a.z > b.z;
      return a.order < b.order;
    });
    DrawContext ctx(target, *camera);
    for (auto& k : sorted_) k.drawable->Draw(ctx);
  }
  // By index: a pass may add or remove passes; those take effect next frame.
  for (size_t i = 0, n = overlays_.size(); i < n && i < overlays_.size(); ++i) {
    // Copied, because a pass that adds or removes overlays can move the vector's elements while it
    // runs.
    OverlayPass pass = overlays_[i].pass;
    pass(target);
  }
}

}  // namespace engine
