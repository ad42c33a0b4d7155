#include "app/SceneSwitcher.h"

#include "app/DevelopmentRun.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "level/GameData.h"

namespace pourfall {

void SceneSwitcher::OnCreate() {
  if (DevelopmentRun::In(engine())) return;
  SetEnabled(false);
  engine().Destroy(static_cast<engine::Component*>(this));
}

void SceneSwitcher::OnUpdate() {
  if (engine().input().keyDown(nextKey)) NextLevel(1);
  if (engine().input().keyDown(previousKey)) NextLevel(-1);
}

void SceneSwitcher::NextLevel(int advance) {
  // The stored value may go below 0 (it reads back as 0); at the top it stays put.
  // Going back lowers it, so this overwrites where a win only raises.
  GameData::OverwriteLevelsFinished(engine::SaturatingAdd(GameData::LevelsFinished(), advance));
  engine().LoadScene(engine().activeScene().buildIndex());
}

}  // namespace pourfall
