#include "board/TileRegistry.h"

#include "board/FormationSlot.h"
#include "engine/core/Object.h"

namespace pourfall {

void TileRegistry::Sync(const engine::Object& root) {
  bool active = root.activeInHierarchy();
  if (root_ == &root && version_ == root.hierarchyVersion() && rootActive_ == active) return;
  root_ = &root;
  version_ = root.hierarchyVersion();
  rootActive_ = active;
  tiles_ = root.GetComponentsInChildren<PlayerTile>();
  slots_ = root.GetComponentsInChildren<FormationSlot>();
  for (auto& [type, kind] : kinds_) {
    kind.filled = false;
    kind.tiles.clear();
  }
}

}  // namespace pourfall
