/*
 * Gives a cube its colour: the mesh renderers under it take the liquid material, except the
 * symbol's, whose mesh is swapped for the colour's own mark.
 */
#include "tiles/MultiColorTileCube.h"

#include "effects/Liquid.h"
#include "effects/LiquidMaterial.h"
#include "effects/SymbolMesh.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "level/assets/TileData.h"

namespace pourfall {

void MultiColorTileCube::Initialize(const TileData* data, engine::Object* parentPoint) {
  Data = data;
  ParentPoint = parentPoint;
  // With null data both fields are still stored, but the look stays as it was.
  if (!data) return;
  const auto material = LiquidMaterialFor(*data);
  for (engine::MeshRenderer* r : object().GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (r != symbolRenderer) r->SetMaterial(material);
  }
  // Told only once the renderers hold their new material.
  for (Liquid* liquid : object().GetComponentsInChildren<Liquid>(true)) liquid->MaterialChanged();
  if (symbolRenderer) {
    if (auto* filter = symbolRenderer->GetComponent<engine::MeshFilter>()) filter->mesh = SymbolMesh(data->Symbol);
  }
}

}  // namespace pourfall
