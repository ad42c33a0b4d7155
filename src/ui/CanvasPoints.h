#pragma once

#include "engine/core/Math.h"

namespace engine {
class Canvas;
class Object;
}  // namespace engine

namespace pourfall {

// The canvas point (canvas units, bottom left origin) over which the world
// point is seen through the canvas's camera. Without a camera world units are
// taken as canvas units.
engine::Vec2 WorldToCanvasPoint(const engine::Canvas& canvas, engine::Vec3 world);

// The world point (z 0) seen under the centre of an interface object's rect.
engine::Vec3 UiWorldPosition(const engine::Canvas& canvas, const engine::Object& uiObject);

}  // namespace pourfall
