#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"

namespace engine {

void RenderWorld::Add(Drawable* d) { drawables_.push_back({d, nextOrder_++}); }

void RenderWorld::Remove(Drawable* d) {
  drawables_.erase(std::remove_if(drawables_.begin(), drawables_.end(),
                                  [d](const Entry& e) { return e.drawable == d; }),
                   drawables_.end());
}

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
    sorted_ = drawables_;
    // Sort keys read once per drawable, not once per comparison.
    struct Key {
      int queue;
      float z;
      uint64_t order;
      Drawable* d;
    };
    std::vector<Key> keys;
    keys.reserve(sorted_.size());
    for (auto& e : sorted_) keys.push_back({e.drawable->renderQueue(), e.drawable->transform().position().z, e.order, e.drawable});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      if (a.z != b.z) return a.z > b.z;
      return a.order < b.order;
    });
    DrawContext ctx(target, *camera);
    for (auto& k : keys) k.d->Draw(ctx);
  }
  auto overlays = overlays_;
  for (auto& o : overlays) o.pass(target);
}

}  // namespace engine
