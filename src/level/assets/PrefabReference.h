#pragma once

#include <string>

namespace engine {
struct Template;
}

namespace pourfall {

// A named template, e.g. the goal icon a tile counts for. Goals are recognised
// by this name.
struct PrefabReference {
  std::string value;

  // The registered template; null when none has that name (yet).
  const engine::Template* Resolve() const;
};

}  // namespace pourfall
