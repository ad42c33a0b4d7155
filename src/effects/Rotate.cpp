/*
 * Adds a z step scaled by frame time: eulerAngles.z of 90 at speed 2 turns 3 degrees in a 1/60 s
 * frame.
 */
#include "effects/Rotate.h"

#include "engine/core/Engine.h"

namespace pourfall {

void Rotate::OnUpdate() {
  float step = eulerAngles.z * speed * engine().time().deltaTime();
  transform().SetLocalRotation(transform().localRotation() + step);
}

}  // namespace pourfall
