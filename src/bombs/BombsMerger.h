#pragma once

#include <vector>

#include "bombs/BombResult.h"
#include "bombs/MergeTable.h"
#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "util/SingletonMB.h"

namespace pourfall {

class BombTile;
class FormationSlot;
class LevelState;
class PlayerTile;

// Fuses a tapped bomb with its nearest neighbouring bomb: the partner slides
// onto the tapped bomb, both go, and the bombs of the merge table appear in
// their slots and go off at once. A goal or obstacle in such a slot is hit but
// keeps its place; that bomb takes the nearest slot without one. A merge
// spends no move and locks nothing.
class BombsMerger : public SingletonMB<BombsMerger> {
 public:
  static inline engine::Notification<> OnBombsMergeStarted;
  static inline engine::Notification<> OnBombsMergeFinished;

  // Bombs closer than this (board distance) merge: the eight surrounding cells.
  static constexpr float kMergeReach = 1.5f;
  // The random TNT of a merge lands on a slot closer than this to the tapped bomb.
  static constexpr float kRandomReach = 3.5f;
  // A diagonal result slot lies this close to its cell.
  static constexpr float kSlotLookup = 0.1f;
  // Between the two bombs going and the results appearing (seconds).
  static constexpr float kGoneWait = 0.1f;

  // True when a merge has started for the tapped bomb. The partner is found
  // inside this call; the merge then runs over the next frames.
  bool CheckForMerge(BombTile* bombClicked);
  // The nearest other bomb on the board within reach, or null.
  BombTile* FindPartner(const BombTile* bombClicked) const;
  engine::Routine Co_MergeTwoBombs(engine::Ref<BombTile> first, engine::Ref<BombTile> second);
  // What the pair makes, in the order the bombs are created and set off.
  std::vector<BombResult> GetMergeResult(const BombTile* first, const BombTile* second) const;

 protected:
  void OnStart() override;

 private:
  engine::Routine Co_CheckForMerges(engine::Ref<BombTile> bombClicked, bool* merged);
  LevelState* Manager() const;
  // The template of a role; null when the catalogue has none (that result is skipped).
  const engine::Template* PrefabFor(BombRole role) const;
  FormationSlot* SlotNear(engine::Vec3 at) const;
  FormationSlot* RandomSlotWithin(engine::Vec3 at, float reach) const;
  // A result may take the place of a bottle or a bomb (hit first, so counted),
  // of a tile already going, or an empty slot; never of a goal or obstacle.
  static bool ResultMayReplace(const PlayerTile* tile);
  // The slot nearest `from` that a result may take; ties go to the first in board order.
  FormationSlot* NearestSlotForResult(const FormationSlot* from) const;

  LevelState* _gameManager = nullptr;
};

}  // namespace pourfall
