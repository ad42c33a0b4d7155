/*
 * Sets the zoom once, at start, from the level's column count; without a camera or a loaded level
 * the camera keeps its size.
 */
#include "effects/CameraAutoSize.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "level/LevelState.h"

namespace pourfall {

// Four columns or fewer give 6; eight give 9.25.
float CameraAutoSize::SizeFor(int columns) { return std::max(6.0f, static_cast<float>(columns) + 1.25f); }

void CameraAutoSize::OnStart() {
  engine::Camera* camera = engine().mainCamera();
  LevelState* manager = LevelState::Instance;
  if (!camera || !manager || !manager->Level) return;
  camera->orthographicSize = SizeFor(manager->Level->GetColumnCount());
}

}  // namespace pourfall
