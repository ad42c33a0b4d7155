/*
 * Writes the prefix and the level number into a label when the game-started notice arrives; the
 * label is looked up at creation unless one was already set.
 */
#include "ui/UI_LevelDisplayer.h"

#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"
#include "level/LevelState.h"

namespace pourfall {

void UI_LevelDisplayer::OnCreate() {
  if (!textMesh) textMesh = GetComponentInChildren<engine::TextLabel>(true);
}

void UI_LevelDisplayer::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { Initialize(LevelState::Instance); }));
}

void UI_LevelDisplayer::OnDisable() { _subscriptions.clear(); }

void UI_LevelDisplayer::Initialize(LevelState* gameManager) {
  // With no label, state or level, the text stays as it was.
  if (!textMesh || !gameManager || !gameManager->Level) return;
  textMesh->text = prefix + std::to_string(gameManager->Level->LevelAsInt);
}

}  // namespace pourfall
