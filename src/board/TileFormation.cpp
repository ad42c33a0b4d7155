#include "board/TileFormation.h"

#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "engine/core/Engine.h"
#include "level/GameManager.h"

namespace pourfall {

// Views see active tiles only, like every hierarchy query of the board.
std::vector<PlayerTile*> TileFormation::AllTiles() const { return object().GetComponentsInChildren<PlayerTile>(); }

std::vector<PlayerTile*> TileFormation::MovableTiles() const {
  std::vector<PlayerTile*> out;
  for (PlayerTile* t : AllTiles()) {
    if (!t->IsStatic()) out.push_back(t);
  }
  return out;
}

std::vector<NormalTile*> TileFormation::NormalTiles() const { return object().GetComponentsInChildren<NormalTile>(); }

std::vector<FormationSlot*> TileFormation::Slots() const { return object().GetComponentsInChildren<FormationSlot>(); }

std::vector<FormationSlot*> TileFormation::EmptySlots() const {
  std::vector<FormationSlot*> out;
  for (FormationSlot* s : Slots()) {
    if (s->IsEmpty()) out.push_back(s);
  }
  return out;
}

std::vector<FormationSlot*> TileFormation::FilledSlots() const {
  std::vector<FormationSlot*> out;
  for (FormationSlot* s : Slots()) {
    if (s->IsFilled()) out.push_back(s);
  }
  return out;
}

void TileFormation::Initialize(GameManager* manager) {
  _manager = manager;
  for (PlayerTile* tile : MovableTiles()) SpawnSlot(tile->transform().position().xy(), tile);
  for (NormalTile* bottle : NormalTiles()) manager->SetRandomColorFor(bottle);
}

FormationSlot* TileFormation::SpawnSlot(engine::Vec2 atPos, PlayerTile* forTile) {
  const engine::Template* t = _manager ? _manager->Prefabs().Find(_manager->Prefabs().FormationSlotPrefab) : nullptr;
  engine::Object* slotObject = t ? engine().Instantiate(*t, {atPos.x, atPos.y, 0}, 0, &object())
                                 : engine().CreateObject("FormationSlot", &object());
  if (!t) slotObject->transform.SetPosition({atPos.x, atPos.y, 0});
  auto* slot = slotObject->GetComponent<FormationSlot>();
  if (!slot) slot = slotObject->AddComponent<FormationSlot>();
  if (forTile) slot->AttachTile(forTile);
  return slot;
}

// Placeholder until gravity lands: nothing falls, but the pass is announced.
void TileFormation::BringDownTiles() { OnBroughtDownTiles.Raise(); }

void TileFormation::OnStart() { transform().SetLocalPosition({0, 0, 0}); }

}  // namespace pourfall
