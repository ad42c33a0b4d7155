#pragma once

#include "board/FormationSlot.h"
#include "engine/core/Ref.h"

namespace engine {
struct Template;
}

namespace pourfall {

// One bomb a merge creates: the template and the slot that receives it.
struct BombResult {
  BombResult(const engine::Template* bombPrefab, FormationSlot* slot) : BombPrefab(bombPrefab), Slot(slot) {}

  const engine::Template* BombPrefab;
  engine::Ref<FormationSlot> Slot;
};

}  // namespace pourfall
