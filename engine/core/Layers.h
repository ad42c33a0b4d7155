#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;

// The 32 named layers objects can sit on. "Default" (0) and "Ignore Raycast"
// (2) always exist; the game names the others it uses once at start-up.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr LayerMask kAll = 0xffffffffu;
  // What queries see unless told otherwise: every layer but "Ignore Raycast".
  static constexpr LayerMask kDefaultQuery = kAll & ~(1u << kIgnoreRaycast);

  // The layer's index, naming a free layer if the name is new; -1 when all are taken.
  static int Define(std::string_view name);
  // The layer's index, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  static LayerMask Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
