/*
 * Starts the effect when a collision begins and passes the filter; an effect already assigned at
 * creation wins over the one on the object itself.
 */
#include "effects/OnCollisionWith.h"

#include "effects/TileCollectEffect.h"
#include "engine/core/Object.h"

namespace pourfall {

void OnCollisionWith::OnCreate() {
  if (!doThis) doThis = GetComponent<TileCollectEffect>();
}

void OnCollisionWith::OnCollisionEnter2D(engine::Collider2D& other) {
  if (engine::Object* filter = with.get()) {
    if (!other.object().IsDescendantOf(filter) && &other.object() != filter) return;
  }
  if (doThis) doThis->Play();
}

}  // namespace pourfall
