#include "board/BoardTemplates.h"

#include <array>
#include <map>

#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "effects/BottleMesh.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Mesh.h"

namespace pourfall {
namespace {

using engine::Material;
using engine::Object;

std::shared_ptr<const Material> GlassMaterial() {
  static const auto glass = [] {
    auto m = std::make_shared<Material>("Glass");
    m->SetFloat(Material::IdOf("_RenderQueue"), 3002);
    return m;
  }();
  return glass;
}

void BuildBottle(Object& root) {
  engine::Engine& e = root.engine();
  root.AddComponent<engine::BoxCollider2D>();
  root.AddComponent<engine::Animator>();
  auto* tile = root.AddComponent<NormalTile>();

  // The container carries the visuals, so animations squash it without
  // fighting the falls that move the root.
  Object* container = e.CreateObject("container", &root);
  Object* liquid = e.CreateObject("Liquid", container);
  liquid->AddComponent<engine::MeshFilter>()->mesh = BottleLiquidMesh();
  tile->liquidRenderer = liquid->AddComponent<engine::MeshRenderer>();
  Object* glass = e.CreateObject("Glass", container);
  glass->AddComponent<engine::MeshFilter>()->mesh = BottleMesh();
  tile->glassRenderer = glass->AddComponent<engine::MeshRenderer>();
  tile->glassRenderer->sharedMaterial = GlassMaterial();
}

void BuildSlot(Object& root) { root.AddComponent<FormationSlot>(); }

}  // namespace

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

void RegisterBoardTemplates() {
  engine::Templates::Register({"NormalTile", BuildBottle});
  engine::Templates::Register({"FormationSlot", BuildSlot});
}

}  // namespace pourfall
