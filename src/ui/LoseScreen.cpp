/*
 * Fills the lose card from the running level: the headline, then a copy of each unmet goal's
 * counter.
 */
#include "ui/LoseScreen.h"

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "level/LevelState.h"
#include "ui/GameCanvas.h"
#include "ui/UIGoal.h"

namespace pourfall {

void LoseScreen::Initialize(LevelState* gameManager, std::string headline) {
  if (titleTextMesh) titleTextMesh->text = std::move(headline);
  // Comes after the headline, so a missing level or row costs only the counters.
  if (!gameManager || !gameManager->GameCanvas || !gameManager->prefabs || !goalsRow) return;
  const engine::Template* counter = PrefabsData::Find(gameManager->Prefabs().UIGoalPrefab);
  if (!counter) return;
  for (const UIGoal* goal : gameManager->GameCanvas->uiGoals()) {
    // Remaining counts of 0, 3 and 5 give two counters.
    if (goal->RemainingCount == 0) continue;
    if (auto* copy = engine().Instantiate(*counter, goalsRow.get())->GetComponent<UIGoal>()) copy->ShowLike(*goal);
  }
}

}  // namespace pourfall
