/*
 * Keeps a label on the number of remaining moves, refreshed at start and on change notices.
 */
#include "ui/UI_MovesDisplayer.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"
#include "level/LevelState.h"

namespace pourfall {

void UI_MovesDisplayer::OnEnable() {
  _subscriptions.push_back(LevelState::OnRemainingMovesChanged.Subscribe([this] { UpdateText(); }));
}

void UI_MovesDisplayer::OnDisable() { _subscriptions.clear(); }

void UI_MovesDisplayer::OnStart() { UpdateText(); }

void UI_MovesDisplayer::UpdateText() {
  if (!textMesh || !LevelState::Instance) return;
  uint32_t moves = LevelState::Instance->RemainingMoves();
  textMesh->text = std::to_string(moves);
  // Comparing as signed 64-bit keeps 32-bit values in order whatever their sign. A count equal to
  // whatIsFew already gets fewLeftColor.
  textMesh->color = static_cast<int64_t>(moves) > static_cast<int64_t>(whatIsFew) ? normalColor : fewLeftColor;
}

}  // namespace pourfall
