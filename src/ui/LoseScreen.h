#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TextLabel;
}  // namespace engine

namespace pourfall {

class LevelState;

// Shown when a level is lost: a headline saying why, the goals that were
// still open with what each still wanted, and the way to try again. The
// level controller waits for the button before it fades out and reloads.
class LoseScreen : public engine::Component {
 public:
  static constexpr const char* kTemplate = "LoseScreen";
  static constexpr const char* kOutOfMoves = "Out of moves";
  // A board no shuffle could give a pour: more moves would not have helped.
  static constexpr const char* kNoMovePossible = "No moves possible";

  // Authored.
  engine::TextLabel* titleTextMesh = nullptr;
  // Parent of the copies of the open goal counters, which it arranges.
  engine::Ref<engine::Object> goalsRow;

  void Initialize(LevelState* gameManager, std::string headline = kOutOfMoves);
  void TryAgainPressed() { _tryAgain = true; }
  bool TryAgainChosen() const { return _tryAgain; }

 private:
  bool _tryAgain = false;
};

}  // namespace pourfall
