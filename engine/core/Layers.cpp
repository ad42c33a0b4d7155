/*
 * Keeps one process-wide table of 32 layer names, where an empty string marks a free index, and
 * turns names into indices and bit masks. Define fills the table and the lookups read it, all
 * without locking.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[Layers::kDefault] = "Default";
    n[Layers::kIgnoreRaycast] = "Ignore Raycast";
    return n;
  }();
  return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& names = Names();
  for (int i = 0; i < kCount; ++i) {
    if (!names[i].empty() && names[i] == name) return i;
  }
  return -1;
}

int Layers::Define(std::string_view name) {
  // Defining a name again returns its existing index and uses no second slot.
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  auto& names = Names();
  // Low indices stay free for engine layers; games start at 8.
  for (int i = 8; i < kCount; ++i) {
    if (names[i].empty()) {
      names[i] = std::string(name);
      return i;
    }
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[layer];
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  for (auto name : names) {
    int layer = NameToLayer(name);
    // "Default" and "Ignore Raycast" together give 1 | 4 = 5.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
