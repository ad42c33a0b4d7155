#include "effects/LiquidMaterial.h"

#include <array>
#include <map>

namespace pourfall {

using engine::Material;

std::shared_ptr<const Material> LiquidMaterialFor(const TileData& color) {
  // Keyed by the colours, not the asset's address: assets may be loaded again.
  using Key = std::array<float, 8>;
  static std::map<Key, std::shared_ptr<const Material>> cache;
  const engine::Color& a = color.LiquidColor;
  const engine::Color& b = color.BottomColor;
  auto& m = cache[Key{a.r, a.g, a.b, a.a, b.r, b.g, b.b, b.a}];
  if (!m) {
    auto made = std::make_shared<Material>("Liquid");
    made->SetColor(Material::IdOf("_Color"), color.LiquidColor);
    made->SetColor(Material::IdOf("_BottomColor"), color.BottomColor);
    made->SetFloat(Material::IdOf("_RenderQueue"), 3001);
    m = made;
  }
  return m;
}

}  // namespace pourfall
