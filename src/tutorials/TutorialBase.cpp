/*
 * Stops and restarts the game clock around a tutorial, turns world points into overlay points, and
 * puts the overlay up. Both ShowCanvas forms end in the longer one, which instantiates the level's
 * canvas template and hands it this tutorial's own text and highlight size. The level is read
 * through LevelState::Instance, so with no level, prefabs or template the caller gets null.
 */
#include "tutorials/TutorialBase.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "level/LevelState.h"
#include "level/TimeManager.h"
#include "tutorials/TutorialCanvas.h"
#include "ui/GameCanvas.h"

namespace pourfall {

void FreezeTutorialTime() {
  engine::Time& time = engine::GameTime();
  time.SetTimeScale(0);
  time.SetFixedDeltaTime(0);
}

void RestoreTutorialTime() {
  engine::Time& time = engine::GameTime();
  time.SetTimeScale(1);
  // Full speed whatever the scale was before the freeze, as no earlier value is kept.
  time.SetFixedDeltaTime(TimeManager::kFixedStepAtFullSpeed);
}

engine::Vec2 TutorialBase::CanvasPointFor(engine::Vec3 world) const {
  engine::Camera* camera = engine().mainCamera();
  engine::Vec3 screen = camera ? camera->WorldToScreenPoint(world) : world;
  return transform().InverseTransformPoint({screen.x, screen.y, 0}).xy();
}

float TutorialBase::GameCanvasScale() {
  LevelState* manager = LevelState::Instance;
  return manager && manager->GameCanvas ? manager->GameCanvas->scaleFactor() : 1.0f;
}

TutorialCanvas* TutorialBase::ShowCanvas(engine::Collider2D* whatToPress, float textY, engine::Vec2 highlightAt,
                                         const std::vector<engine::Vec2>& hands) {
  std::vector<engine::Collider2D*> press;
  // A null collider leaves the list empty, which makes the canvas close on a tap anywhere.
  if (whatToPress) press.push_back(whatToPress);
  return ShowCanvas(press, textY, highlightAt, hands, false);
}

TutorialCanvas* TutorialBase::ShowCanvas(const std::vector<engine::Collider2D*>& whatToPress, float textY,
                                         engine::Vec2 highlightAt, const std::vector<engine::Vec2>& hands,
                                         bool handTracesPath) {
  LevelState* manager = LevelState::Instance;
  if (!manager || !manager->prefabs) return nullptr;
  const engine::Template* prefab = PrefabsData::Find(manager->Prefabs().TutorialCanvasPrefab);
  if (!prefab) return nullptr;
  engine::Object* instance = engine().Instantiate(*prefab);
  auto* canvas = instance->GetComponent<TutorialCanvas>();
  if (!canvas) return nullptr;
  // Has to come before Initialize, which may show the canvas at once and read the flag while
  // placing hands.
  canvas->handTracesPath = handTracesPath;
  canvas->Initialize(whatToPress, text, textY, highlightAt, highlighterSize, hands);
  return canvas;
}

}  // namespace pourfall
