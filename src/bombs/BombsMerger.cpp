/*
 * Turns a tap on one bomb into a merge with a near neighbour. CheckForMerge starts a routine that
 * looks for a partner and reports through a flag at once, while the slide and the results play out
 * over later frames. The results are worked out from the merge table before either bomb leaves the
 * board, then created one by one, attached to a slot and set off. Bombs are held by Ref across
 * frames, since either may be destroyed while the routine waits.
 */
#include "bombs/BombsMerger.h"

#include <algorithm>

#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "bombs/BombTile.h"
#include "engine/core/Engine.h"
#include "level/LevelState.h"
#include "level/assets/PrefabsData.h"

namespace pourfall {

using engine::Ref;

void BombsMerger::OnStart() { _gameManager = LevelState::Instance; }

LevelState* BombsMerger::Manager() const { return _gameManager ? _gameManager : LevelState::Instance; }

// The routine writes to a local of this function, so it may touch the flag only before its first
// wait. A false return tells the caller to set the bomb off by itself.
bool BombsMerger::CheckForMerge(BombTile* bombClicked) {
  LevelState* manager = Manager();
  if (!manager || !manager->TakesTaps()) return false;
  bool merged = false;
  StartRoutine(Co_CheckForMerges(bombClicked, &merged));
  return merged;
}

BombTile* BombsMerger::FindPartner(const BombTile* bombClicked) const {
  LevelState* manager = Manager();
  if (!manager || !manager->Formation || !bombClicked) return nullptr;
  // A tapped bomb in no slot has no centre for the results: it merges with nothing.
  if (!bombClicked->SlotAttachedTo()) return nullptr;
  engine::Vec3 at = bombClicked->transform().position();
  BombTile* partner = nullptr;
  // Starting at the reach makes one comparison serve as both limit and search. With cells 1 unit
  // apart a diagonal neighbour at about 1.41 passes, and a bomb two cells away at 2 does not.
  float nearest = kMergeReach;
  // Strictly nearer only: on a tie the first in board order stays.
  for (BombTile* bomb : manager->Formation->TilesOfKind<BombTile>()) {
    if (bomb == bombClicked) continue;
    float d = engine::BoardDistance(bomb->transform().position(), at);
    if (d < nearest) {
      nearest = d;
      partner = bomb;
    }
  }
  return partner;
}

engine::Routine BombsMerger::Co_CheckForMerges(Ref<BombTile> bombClicked, bool* merged) {
  LevelState* manager = Manager();
  if (!manager || !manager->TakesTaps()) co_return;
  BombTile* partner = FindPartner(bombClicked.get());
  if (!partner) co_return;
  *merged = true;  // still inside CheckForMerge: the first step runs before it returns
  OnBombsMergeStarted.Raise();
  co_await StartRoutine(Co_MergeTwoBombs(bombClicked, partner));
  // An early end of the merge also returns here, so listeners that heard the start hear the finish
  // even when nothing was made.
  OnBombsMergeFinished.Raise();
}

engine::Routine BombsMerger::Co_MergeTwoBombs(Ref<BombTile> first, Ref<BombTile> second) {
  if (!first || !second) {
    if (first) engine().Destroy(&first->object());
    if (second) engine().Destroy(&second->object());
    co_return;
  }
  LevelState* manager = Manager();
  float duration = manager ? manager->Config().BombsMergeDuration : 0;
  engine::Vec3 start = second->transform().position();
  engine::Vec3 end = first->transform().position();
  // Must come before any detaching or destroying: the centre is the slot the first bomb is
  // attached to, and the table needs the classes of both.
  std::vector<BombResult> results = GetMergeResult(first.get(), second.get());
  first->ForceDisableBomb();
  second->ForceDisableBomb();
  // The partner gives up its slot before it moves, while the tapped bomb keeps its own until the
  // slide ends.
  if (FormationSlot* slot = second->SlotAttachedTo()) slot->DetachTile();

  float elapsed = 0;
  // With a duration of 0.5 and frames of 0.25 the partner is placed at 0 and then halfway, and the
  // loop ends without a placement at the end point. A duration of 0 skips the loop, so the
  // division never sees it.
  while (elapsed < duration) {
    if (!second) co_return;  // destroyed while sliding: nothing is made
    second->transform().SetPosition(engine::Lerp(start, end, engine::Clamp01(elapsed / duration)));
    elapsed += engine().time().deltaTime();
    co_await engine::NextFrame();
  }

  // Either may have been set off meanwhile (a rocket reaches disabled bombs too).
  if (first) {
    if (FormationSlot* slot = first->SlotAttachedTo()) slot->DetachTile();
    engine().Destroy(&first->object());
  }
  if (second) engine().Destroy(&second->object());
  co_await engine::Wait(kGoneWait);

  // Losing the tapped bomb during the slide does not cancel the results, as their slots were
  // chosen beforehand. Each bomb is set off before the next is created, so a later one meets the
  // board as the earlier ones left it.
  for (const BombResult& result : results) {
    FormationSlot* slot = result.Slot.get();
    if (!slot || !result.BombPrefab) continue;
    engine::Object* o = engine().Instantiate(*result.BombPrefab, slot->transform().position(), 0);
    auto* bomb = o->GetComponent<BombTile>();
    if (!bomb) {
      engine().Destroy(o);
      continue;
    }
    bomb->SetGameManager(manager);
    // The tile there is hit the way a bomb hits it, then replaced.
    if (PlayerTile* occupant = slot->AttachedTile()) occupant->TakeDamage();
    // The slot is read again because the hit may have emptied it or left its tile marked for
    // destruction.
    if (!ResultMayReplace(slot->AttachedTile())) {
      // A goal or obstacle still standing would leave the board uncounted:
      // it stays, and the bomb takes the nearest slot it may take instead.
      slot = NearestSlotForResult(slot);
      if (slot) {
        bomb->transform().SetPosition(slot->transform().position());
        if (PlayerTile* occupant = slot->AttachedTile()) occupant->TakeDamage();
      }
    }
    // With no such slot on the board it goes off where it appeared, in no slot.
    if (slot) slot->AttachTile(bomb);
    // Comes after attaching, so the bomb goes off from the slot it was given.
    bomb->TakeDamage();
  }
}

bool BombsMerger::ResultMayReplace(const PlayerTile* tile) {
  // The last test lets a goal or obstacle give way once the hit has finished it off, even though
  // its object is still attached.
  return !tile || dynamic_cast<const NormalTile*>(tile) || dynamic_cast<const BombTile*>(tile) ||
         tile->object().destroyRequested();
}

// Searches the whole board with no distance limit, and gives null only when no other slot
// qualifies. The starting slot is passed over, as it has just been refused.
FormationSlot* BombsMerger::NearestSlotForResult(const FormationSlot* from) const {
  LevelState* manager = Manager();
  if (!manager || !manager->Formation || !from) return nullptr;
  engine::Vec3 at = from->transform().position();
  FormationSlot* nearest = nullptr;
  float best = 0;
  // Strictly nearer only: on a tie the first in board order stays.
  for (FormationSlot* slot : manager->Formation->Slots()) {
    if (slot == from || !ResultMayReplace(slot->AttachedTile())) continue;
    float d = engine::BoardDistance(slot->transform().position(), at);
    if (!nearest || d < best) {
      nearest = slot;
      best = d;
    }
  }
  return nearest;
}

// The role becomes a key, the key picks a catalogue field, and that field's value names the
// template to find.
const engine::Template* BombsMerger::PrefabFor(BombRole role) const {
  LevelState* manager = Manager();
  if (!manager || !manager->prefabs) return nullptr;
  std::string_view key = RoleKey(role);
  for (const PrefabsData::Field& f : PrefabsData::Fields()) {
    if (f.key == key) return PrefabsData::Find(manager->Prefabs().*f.member);
  }
  return nullptr;
}

FormationSlot* BombsMerger::SlotNear(engine::Vec3 at) const {
  LevelState* manager = Manager();
  if (!manager || !manager->Formation) return nullptr;
  // For a centre at (2, 3) the up-left result looks around (1, 4). Past the board's edge or over a
  // gap nothing matches, and GetMergeResult drops that result.
  for (FormationSlot* slot : manager->Formation->Slots()) {
    if (engine::BoardDistance(slot->transform().position(), at) <= kSlotLookup) return slot;
  }
  return nullptr;
}

FormationSlot* BombsMerger::RandomSlotWithin(engine::Vec3 at, float reach) const {
  LevelState* manager = Manager();
  if (!manager || !manager->Formation) return nullptr;
  std::vector<FormationSlot*> near;
  for (FormationSlot* slot : manager->Formation->Slots()) {
    // With cells 1 unit apart, a slot 3 across and 1 up (about 3.16) is inside a reach of 3.5, and
    // one 3 across and 2 up (about 3.61) is not. The centre slot itself, at distance 0, can be
    // drawn too.
    if (engine::BoardDistance(slot->transform().position(), at) < reach) near.push_back(slot);
  }
  if (near.empty()) return nullptr;
  return near[static_cast<size_t>(engine::Rng().Range(static_cast<int>(near.size())))];
}

std::vector<BombResult> BombsMerger::GetMergeResult(const BombTile* first, const BombTile* second) const {
  std::vector<BombResult> results;
  if (!first || !second) return results;
  FormationSlot* centre = first->SlotAttachedTo();
  if (!centre) return results;
  engine::Vec3 c = centre->transform().position();
  for (const MergeStep& step : MergeSteps(first->Class(), second->Class())) {
    FormationSlot* slot = nullptr;
    switch (step.place) {
      case ResultPlace::Centre: slot = centre; break;
      case ResultPlace::UpLeft: slot = SlotNear(c + engine::Vec3{-1, 1, 0}); break;
      case ResultPlace::DownRight: slot = SlotNear(c + engine::Vec3{1, -1, 0}); break;
      // The draw happens here, before the slide starts, so the slot is fixed well before its bomb
      // appears.
      case ResultPlace::RandomNearby: slot = RandomSlotWithin(first->transform().position(), kRandomReach); break;
    }
    if (slot) results.emplace_back(PrefabFor(step.role), slot);
  }
  return results;
}

}  // namespace pourfall
