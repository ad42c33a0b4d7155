#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Routine.h"

namespace engine {
class Engine;
}

namespace pourfall {

// No pour follows a bomb, yet its explosion leaves holes and may meet goals.
// Once every bomb set off has played out, this runs the gravity pass; its
// spread pass then ends with the level's decision, as after a pour. Bombs
// still spend no move and lock nothing: a bottle tapped meanwhile pours as
// ever, and the bombs' pass waits for that move to resolve too. Lives on the
// level controller's object.
class BombSettling : public engine::Component {
 public:
  // A bomb went off and the gravity pass after it has not run yet.
  bool IsSettling() const { return _settling; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Some bomb acted: wait for the board to settle, unless already waiting.
  void Watch();
  engine::Routine Co_BringDownWhenSettled();
  // Rockets over the board, helicopters in the air, disco shots to come, merges
  // sliding, bottles still popping, or a move resolving.
  bool StillPlaying() const;

  bool _settling = false;
  int _merges = 0;  // running: started and not yet finished
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
