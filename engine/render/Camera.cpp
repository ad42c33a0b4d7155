/*
 * Converts points between screen, viewport and world space for an orthographic view, and keeps the
 * engine's main camera filled. Screen and world conversions both go through viewport space. Only
 * the camera's position and size enter the maths, not its rotation.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

float Camera::aspect() const {
  const Engine& e = object().engine();
  return static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
}

float Camera::halfWidth() const { return orthographicSize * aspect(); }

// Viewport 0 to 1 becomes -1 to 1 times the half extents. With size 5 and aspect 2, x = 0.75 lies
// 0.5 * 10 = 5 units right of the camera.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  Vec3 c = transform().position();
  // The z of the input is the distance in front of the camera.
  return {c.x + (viewport.x * 2 - 1) * halfWidth(), c.y + (viewport.y * 2 - 1) * orthographicSize, c.z + viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 c = transform().position();
  float hw = halfWidth();
  float hh = orthographicSize;
  // A view without extent cannot be divided by, so that axis answers with the centre, 0.5.
  return {hw != 0 ? ((world.x - c.x) / hw + 1) / 2 : 0.5f, hh != 0 ? ((world.y - c.y) / hh + 1) / 2 : 0.5f,
          world.z - c.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Engine& e = object().engine();
  return {screen.x / e.screenWidth(), screen.y / e.screenHeight(), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Engine& e = object().engine();
  return {viewport.x * e.screenWidth(), viewport.y * e.screenHeight(), viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

void Camera::OnEnable() {
  Engine& e = object().engine();
  // The first camera enabled keeps the role; later ones wait for OnDisable to hand it over.
  if (!e.mainCamera()) e.SetMainCamera(this);
}

void Camera::OnDisable() {
  Engine& e = object().engine();
  if (e.mainCamera() == this) {
    e.SetMainCamera(nullptr);
    // Hand over to another enabled camera, if any.
    for (Camera* other : e.FindObjectsOfType<Camera>()) {
      // This camera is skipped whatever its own enabled state reads during the callback.
      if (other != this && other->isActiveAndEnabled()) {
        e.SetMainCamera(other);
        break;
      }
    }
  }
}

}  // namespace engine
