#include "level/assets/LevelData.h"

#include "level/assets/GoalKinds.h"

namespace pourfall {

void LevelData::ValidateEverything() {
  while (RequiredColors.size() < kMinColors) RequiredColors.push_back(RequiredColor{});
  if (RequiredColors.size() > kMaxColors) RequiredColors.resize(kMaxColors);

  for (const GoalKind& goal : kGoalKinds) {
    if (goal.source == GoalAmount::BoardCount) this->*goal.amount = CountOf(goal.tile);
  }

  // One step per call, so repeated edits converge and the run-time pass
  // changes the list by at most one queue.
  size_t columns = static_cast<size_t>(GetColumnCount());
  if (ForcedFromTop.size() < columns) {
    ForcedFromTop.push_back(ForcedQueue{});
  } else if (ForcedFromTop.size() > columns) {
    ForcedFromTop.pop_back();
  }
}

int LevelData::GetColumnCount() const { return FormationPrefab.ColumnCount(); }

}  // namespace pourfall
