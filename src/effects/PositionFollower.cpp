/*
 * Copies the target's position plus a stored offset on each update, until the target reference
 * comes back empty.
 */
#include "effects/PositionFollower.h"

#include "engine/core/Engine.h"

namespace pourfall {

void PositionFollower::Follow(engine::Transform& parent, float destroyDelay) {
  _followTarget = &parent.object();
  _offset = transform().position() - parent.position();
  _destroyDelay = destroyDelay;
}

void PositionFollower::OnUpdate() {
  if (_destroyInitiated) return;
  if (engine::Object* target = _followTarget.get()) {
    transform().SetPosition(target->transform.position() + _offset);
    return;
  }
  // Set before the request, so updates during the delay return early and do not ask for removal
  // again.
  _destroyInitiated = true;
  engine().Destroy(&object(), _destroyDelay);
}

}  // namespace pourfall
