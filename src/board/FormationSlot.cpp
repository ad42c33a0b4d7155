#include "board/FormationSlot.h"

#include "board/PlayerTile.h"
#include "engine/core/Engine.h"

namespace pourfall {

PlayerTile* FormationSlot::AttachedTile() const {
  if (_seenVersion != object().hierarchyVersion()) {
    _seenVersion = object().hierarchyVersion();
    _seenTile = object().GetComponentInChildren<PlayerTile>(true);
  }
  return _seenTile;
}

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
