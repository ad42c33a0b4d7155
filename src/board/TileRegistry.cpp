/*
 * Rebuilds the flat tile and slot lists by joining cached results for each active child of the
 * root, walking again just the children whose version moved. Per-kind lists are emptied here and
 * refilled on demand by OfKind.
 */
#include "board/TileRegistry.h"

#include <iterator>

#include "board/FormationSlot.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"

namespace pourfall {

void TileRegistry::Sync(const engine::Object& root) {
  bool active = root.activeInHierarchy();
  // Activity is compared apart from the version because it also depends on objects above the root.
  if (root_ == &root && version_ == root.hierarchyVersion() && rootActive_ == active) return;
  root_ = &root;
  version_ = root.hierarchyVersion();
  rootActive_ = active;
  tiles_.clear();
  slots_.clear();
  // Without this reset OfKind would keep returning pointers from the previous walk.
  for (auto& [type, kind] : kinds_) {
    kind.filled = false;
    kind.tiles.clear();
  }
  if (!active) {
    branches_.clear();
    return;
  }

  for (auto& c : root.components()) {
    if (auto* tile = engine::ComponentCast<PlayerTile>(c.get())) tiles_.push_back(tile);
    if (auto* slot = engine::ComponentCast<FormationSlot>(c.get())) slots_.push_back(slot);
  }
  // A move changes a few slots' subtrees; the others keep what they held.
  // Versions are never reused, so an entry can only match its own object.
  ++walks_;
  for (const engine::Object* child : root.children()) {
    if (!child->activeSelf()) continue;
    Branch& branch = branches_[child];
    if (branch.version != child->hierarchyVersion()) {
      branch.version = child->hierarchyVersion();
      branch.tiles = child->GetComponentsInChildren<PlayerTile>();
      branch.slots = child->GetComponentsInChildren<FormationSlot>();
    }
    // Unchanged branches are stamped too, or the sweep below would drop them.
    branch.walk = walks_;
    tiles_.insert(tiles_.end(), branch.tiles.begin(), branch.tiles.end());
    slots_.insert(slots_.end(), branch.slots.begin(), branch.slots.end());
  }
  // On walk 5, an entry still stamped 4 belongs to a child that left or went inactive.
  for (auto it = branches_.begin(); it != branches_.end();) {
    it = it->second.walk == walks_ ? std::next(it) : branches_.erase(it);
  }
}

}  // namespace pourfall
