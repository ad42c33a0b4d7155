/*
 * Registers drawables with the engine's RenderWorld while they are enabled, and multiplies opacity
 * up the parent chain, so 0.5 under a 0.5 parent gives 0.25.
 */
#include "engine/render/Drawable.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Drawable::OnEnable() { engine().Service<RenderWorld>().Add(this); }
void Drawable::OnDisable() { engine().Service<RenderWorld>().Remove(this); }

float EffectiveAlpha(const Object& o) {
  float a = 1;
  for (const Object* p = &o; p; p = p->parent()) a *= p->alpha;
  return a;
}

}  // namespace engine
