#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class DrawContext;
class Object;

// The object's opacity times its ancestors'.
float EffectiveAlpha(const Object& object);

// Something the world pass draws: registered while enabled, drawn in order of
// render queue, then from far to near (larger z first), then by age.
class Drawable : public Component {
 public:
  static constexpr int kDefaultQueue = 2000;

  virtual int renderQueue() const { return kDefaultQueue; }
  virtual void Draw(DrawContext& ctx) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
