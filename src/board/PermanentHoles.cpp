#include "board/PermanentHoles.h"

#include <algorithm>
#include <vector>

#include "board/FormationSlot.h"
#include "board/TileFormation.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "tiles/InfinityTile.h"

namespace pourfall {

int CountPermanentHoles(const TileFormation& formation) {
  struct Roof {
    float x, y, half;
  };
  std::vector<Roof> roofs;
  for (const InfinityTile* t : formation.TilesOfKind<InfinityTile>()) {
    if (!t->IsStatic()) continue;  // one that falls roofs nothing
    const engine::Vec3 at = t->transform().position();
    roofs.push_back({at.x, at.y, t->Collider2D ? t->Collider2D->size().x * 0.5f : 0.0f});
  }
  int holes = 0;
  for (const FormationSlot* slot : formation.EmptySlots()) {
    const engine::Vec3 at = slot->transform().position();
    holes += std::any_of(roofs.begin(), roofs.end(),
                         [&at](const Roof& r) { return r.y > at.y && r.x - r.half < at.x && at.x < r.x + r.half; });
  }
  return holes;
}

}  // namespace pourfall
