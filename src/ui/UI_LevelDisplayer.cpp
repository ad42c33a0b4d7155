/*
 * Writes the prefix and level number into a label when the game-started notification arrives while
 * enabled.
 */
#include "ui/UI_LevelDisplayer.h"

#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"
#include "level/GameManager.h"

namespace pourfall {

void UI_LevelDisplayer::OnCreate() {
  if (!textMesh) textMesh = GetComponentInChildren<engine::TextLabel>(true);
}

void UI_LevelDisplayer::OnEnable() {
  _subscriptions.push_back(GameManager::OnGameStarted.Subscribe([this](GameManager* m) { Initialize(m); }));
}

void UI_LevelDisplayer::OnDisable() { _subscriptions.clear(); }

void UI_LevelDisplayer::Initialize(GameManager* gameManager) {
  // Without a label, a manager or a level, the text stays as it was.
  if (!textMesh || !gameManager || !gameManager->Level) return;
  textMesh->text = prefix + std::to_string(gameManager->Level->LevelAsInt);
}

}  // namespace pourfall
