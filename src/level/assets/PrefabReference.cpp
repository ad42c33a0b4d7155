/*
 * Looks the name up on every call, so later registrations are found.
 */
#include "level/assets/PrefabReference.h"

#include "engine/core/Template.h"

namespace pourfall {

const engine::Template* PrefabReference::Resolve() const {
  return value.empty() ? nullptr : engine::Templates::Find(value);
}

}  // namespace pourfall
