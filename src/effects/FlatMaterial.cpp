/*
 * Hands out flat-colour materials from a map that is filled on demand and kept until the program
 * ends.
 */
#include "effects/FlatMaterial.h"

#include <map>
#include <tuple>

namespace pourfall {

std::shared_ptr<const engine::Material> FlatMaterial(engine::Color color, int queue) {
  static std::map<std::tuple<float, float, float, float, int>, std::shared_ptr<const engine::Material>> made;
  // A new key inserts an empty pointer, so null means not made yet; m refers to that slot and
  // fills it.
  auto& m = made[{color.r, color.g, color.b, color.a, queue}];
  if (!m) {
    auto material = std::make_shared<engine::Material>("Unlit");
    material->SetColor(engine::Material::IdOf("_Color"), color);
    material->SetFloat(engine::Material::IdOf("_RenderQueue"), static_cast<float>(queue));
    m = material;
  }
  return m;
}

}  // namespace pourfall
