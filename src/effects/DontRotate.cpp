/*
 * Saves the world rotation on start and writes it back in each late update.
 */
#include "effects/DontRotate.h"

#include "engine/core/Object.h"

namespace pourfall {

void DontRotate::OnStart() { _initialRotation = transform().rotation(); }

void DontRotate::OnLateUpdate() { transform().SetRotation(_initialRotation); }

}  // namespace pourfall
