#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Transform;
struct Template;
}  // namespace engine

namespace pourfall {

class NormalTile;

// The bottle nearest the board's middle in x-y among those `accept` takes
// (all when empty), the first found on a tie; null when there is none. The
// hint points at it and the obstacles tutorial asks for it.
NormalTile* BottleNearestBoardCentre(const std::function<bool(NormalTile*)>& accept = {});

// Whether tapping the bottle pours (it has a neighbour of its colour) into a
// goal still open: its colour's counter or the any-colour one, or a counted
// tile beside one of the bottles poured.
bool PourServesOpenGoal(NormalTile* bottle);

// After the board and the player have both been idle for `delay` seconds of
// game time, a hand points at the bottle nearest the board's middle among
// those whose tap serves an open goal (any bottle when none does). Any
// touch hides it and starts the count again.
class TutorialHint : public engine::Component {
 public:
  float delay = 1;
  const engine::Template* handPrefab = nullptr;

  void RegisterBroughtDownTiles();
  void TriggerHint();

  bool isTriggered() const { return _isTriggered; }
  engine::Object* handInstance() const { return _handInstance.get(); }
  engine::Object* hintTarget() const;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  static constexpr float kNever = -std::numeric_limits<float>::infinity();

  bool _isTriggered = false;
  float _lastTimeBroughtDownTiles = kNever;
  float _lastTimeInput = kNever;
  engine::Ref<engine::Object> _handInstance;
  engine::Ref<engine::Object> _hintTarget;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
