#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class LineRenderer;
class Object;
}  // namespace engine

namespace pourfall {

class CollectionHandler;
class LevelState;
class NormalTile;

// The drag-to-connect way of playing a level, switched on by this component
// on the collection handler's object: press on a bottle, drag across its
// neighbours to chain them (shown by a line and markers), and on release
// every chained bottle but the last pours into the last, through the
// ordinary pour. Colours are not compared. Taps pour nothing in this mode;
// a bomb's tap sets it off as ever, and that press draws no chain.
class CPITileMerger : public engine::Component {
 public:
  // Board distance within which a bottle extends the chain: the eight cells around its top.
  static constexpr float kReach = 1.5f;
  // The line runs this far in front of the bottles.
  static constexpr float kLineInFront = 0.51f;
  static constexpr const char* kInComboParameter = "isInCombo";

  // A drawn chain was let go, with the number of bottles about to pour
  // together (1 for a press on a single bottle). Heard by the drawing tutorial.
  static inline engine::Notification<size_t> OnChainReleased;

  // While true the chain does not grow.
  bool IsLocked = false;

  void Initialize(LevelState* gameManager);
  // The pointer rests on a bottle with the button held: extend or shorten the chain.
  void OnMouseOverTileHandler(NormalTile* tile);
  // Makes a bottle answer the pointer.
  void AddGarbage(NormalTile* tile);
  // On the release: pours the chain.
  void ProcessCurrentCombo();
  void DrawComboConnection();

  // The chain in drawing order, bottles that have gone left out.
  std::vector<NormalTile*> CurrentCombo() const;
  engine::LineRenderer* Line() const { return _lineRenderer.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  engine::Routine Co_ProcessCurrentCombo();
  void ClearMarks();
  void DropGoneBottles();

  LevelState* _gameManager = nullptr;
  engine::Ref<engine::LineRenderer> _lineRenderer;
  CollectionHandler* _collectionHandler = nullptr;
  // A stack: the most recent bottle last. Held by Ref, as a bomb or a
  // spread pass may take a chained bottle before the release.
  std::vector<engine::Ref<NormalTile>> _combo;
  std::vector<NormalTile*> _drawnChain;  // for comparison only: never followed
  std::vector<engine::Ref<engine::Object>> _circles;
  bool _pressSetOffBomb = false;  // until the release
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
