/*
 * Converts between world and canvas points in two steps, with screen pixels in between. Both
 * directions take their camera from CameraOf, so they agree on the view.
 */
#include "ui/CanvasPoints.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace pourfall {
namespace {

const engine::Camera* CameraOf(const engine::Canvas& canvas) {
  // The canvas's own camera comes first; the main camera stands in when it has none.
  if (const engine::Camera* c = canvas.worldCamera.get()) return c;
  return canvas.object().engine().mainCamera();
}

}  // namespace

engine::Vec2 WorldToCanvasPoint(const engine::Canvas& canvas, engine::Vec3 world) {
  const engine::Camera* camera = CameraOf(canvas);
  if (!camera) return {world.x, world.y};
  engine::Vec3 screen = camera->WorldToScreenPoint(world);
  return canvas.ScreenToCanvasPoint({screen.x, screen.y});
}

engine::Vec3 UiWorldPosition(const engine::Canvas& canvas, const engine::Object& uiObject) {
  engine::Rect r = engine::RectTransform::FrameOf(uiObject).CanvasRect();
  engine::Vec2 centre = r.center();
  const engine::Camera* camera = CameraOf(canvas);
  if (!camera) return {centre.x, centre.y, 0};
  engine::Vec2 screen = canvas.CanvasToScreenPoint(centre);
  engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  // The camera's z is dropped; x and y stay as it returned them for screen depth 0.
  return {world.x, world.y, 0};
}

}  // namespace pourfall
