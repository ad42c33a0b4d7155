#include "board/FormationSlot.h"

#include "board/PlayerTile.h"
#include "engine/core/Engine.h"

namespace pourfall {

PlayerTile* FormationSlot::AttachedTile() const { return object().GetComponentInChildren<PlayerTile>(true); }

void FormationSlot::AttachTile(PlayerTile* tile) {
  if (PlayerTile* old = AttachedTile(); old && old != tile) {
    // Out of the slot at once: the board sees the new tile only.
    old->object().SetParent(nullptr);
    engine().Destroy(&old->object());
  }
  if (tile) tile->object().SetParent(&object(), true);
}

void FormationSlot::DetachTile() {
  if (PlayerTile* tile = AttachedTile()) tile->object().SetParent(nullptr, true);
}

void FormationSlot::OnCreate() {
  // The slot's marker is for authoring only.
  if (engine::Object* marker = object().FindChild("Marker")) marker->SetActive(false);
}

}  // namespace pourfall
