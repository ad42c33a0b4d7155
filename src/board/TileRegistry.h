#pragma once

#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "board/PlayerTile.h"
#include "engine/core/ComponentCast.h"

namespace engine {
class Object;
}

namespace pourfall {

class FormationSlot;

// The tiles and slots under a board's root, each list in hierarchy order,
// and the tiles of each kind asked for. The lists are what a walk of the
// hierarchy finds (active objects only); they are walked again only when
// the root's subtree has changed, and then only below the root's children
// that changed, so a tile still present until the end of its frame is still
// listed.
class TileRegistry {
 public:
  // Walks `root` again if anything under it changed since the last call.
  void Sync(const engine::Object& root);

  const std::vector<PlayerTile*>& tiles() const { return tiles_; }
  const std::vector<FormationSlot*>& slots() const { return slots_; }

  // The tiles that are a T, in hierarchy order.
  template <class T>
  std::vector<T*> OfKind() {
    static_assert(std::is_base_of_v<PlayerTile, T>);
    Kind& kind = kinds_[typeid(T)];
    if (!kind.filled) {
      for (PlayerTile* t : tiles_) {
        if (engine::ComponentCast<T>(t)) kind.tiles.push_back(t);
      }
      kind.filled = true;
    }
    std::vector<T*> out;
    out.reserve(kind.tiles.size());
    for (PlayerTile* t : kind.tiles) out.push_back(static_cast<T*>(t));
    return out;
  }

 private:
  struct Kind {
    bool filled = false;
    std::vector<PlayerTile*> tiles;
  };
  // What the walk found below one child of the root (a slot, mostly).
  struct Branch {
    uint64_t version = 0;
    uint64_t walk = 0;  // the last walk that found it under the root
    std::vector<PlayerTile*> tiles;
    std::vector<FormationSlot*> slots;
  };

  const engine::Object* root_ = nullptr;
  uint64_t version_ = 0;
  uint64_t walks_ = 0;
  bool rootActive_ = false;
  std::vector<PlayerTile*> tiles_;
  std::vector<FormationSlot*> slots_;
  std::unordered_map<const engine::Object*, Branch> branches_;
  std::unordered_map<std::type_index, Kind> kinds_;
};

}  // namespace pourfall
