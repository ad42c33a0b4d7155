#pragma once

#include <vector>

#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "level/LevelState.h"
#include "tutorials/TutorialBase.h"

namespace pourfall {

class NormalTile;
class TileFormation;
class TutorialCanvas;

// The first drawing level: a hand drags across a few bottles of one colour
// and the text says to do the same. Every bottle takes the pointer; the
// canvas stays until the player lets go of a chain of two or more, then the
// tutorial marks itself done and goes. It lives across levels until then.
class Tutorial_Drawing : public TutorialBase {
 public:
  // The longest chain it shows.
  static constexpr size_t kChainLength = 3;

  void TryBeginTutorial(LevelState* gameManager);
  void OnChainReleased(size_t bottles);
  TutorialCanvas* tutorialCanvas() const { return _tutorialCanvas.get(); }

  // Up to kChainLength neighbouring bottles of one colour, in drawing order,
  // nearest the board's middle among the longest; two neighbours of any
  // colour when no colour has two side by side.
  static std::vector<NormalTile*> ChainToShow(const TileFormation& formation);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Co_WaitAndShow(engine::Ref<LevelState> gameManager);

  bool _isAlreadyTriggered = false;
  engine::RoutineHandle _routine;
  engine::Ref<TutorialCanvas> _tutorialCanvas;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
