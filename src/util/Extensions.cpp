#include "util/Extensions.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"

namespace pourfall {

engine::Vec2 Extensions::WorldPositionToScreenSpaceCameraPosition(const engine::Canvas& canvas, engine::Vec3 position) {
  const engine::Camera* camera = canvas.worldCamera.get();
  if (!camera) camera = canvas.object().engine().mainCamera();
  if (!camera) return {position.x, position.y};
  engine::Vec3 viewport = camera->WorldToViewportPoint(position);
  // The camera is orthographic and looks along +z: its ray through a viewport
  // point starts on the near plane and runs straight ahead.
  engine::Vec3 rayOrigin = camera->ViewportToWorldPoint({viewport.x, viewport.y, 0});
  engine::Vec3 onPlane = rayOrigin + engine::Vec3{0, 0, 1} * canvas.planeDistance;
  return {onPlane.x, onPlane.y};
}

}  // namespace pourfall
