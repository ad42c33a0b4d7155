#include "effects/BackgroundTemplates.h"

#include <memory>

#include "effects/BackdropPanel.h"
#include "effects/BackgroundShaders.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace pourfall {
namespace {

using engine::Color;

// Drawn before everything else in the world; the backdrop after it but before the tiles.
constexpr float kBackgroundQueue = 1000;
constexpr float kBackdropQueue = 1500;

std::shared_ptr<const engine::Material> GradientMaterial(unsigned top, unsigned bottom) {
  auto m = std::make_shared<engine::Material>("ScreenGradient");
  m->SetColor(engine::Material::IdOf("_TopColor"), Color::FromHex(top));
  m->SetColor(engine::Material::IdOf("_BottomColor"), Color::FromHex(bottom));
  m->SetFloat("_RenderQueue", kBackgroundQueue);
  return m;
}

engine::Template Background(const char* name, unsigned top, unsigned bottom) {
  auto material = GradientMaterial(top, bottom);
  return {name, [material](engine::Object& root) {
            // The shader covers the whole screen; the mesh only gives the renderer something to draw.
            root.AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Rect({1, 1});
            root.AddComponent<engine::MeshRenderer>()->sharedMaterial = material;
          }};
}

std::shared_ptr<const engine::Material> BackdropMaterial() {
  auto m = std::make_shared<engine::Material>("Backdrop");
  // White over the gradient: a little lighter than whichever background is behind.
  m->SetColor(engine::Material::IdOf("_Color"), Color{1, 1, 1, 0.09f});
  m->SetFloat("_ShadowWidth", 0.22f);
  m->SetFloat("_ShadowAlpha", 0.16f);
  m->SetFloat("_RenderQueue", kBackdropQueue);
  return m;
}

void BuildBackdrop(engine::Object& root) {
  engine::Object* panel = root.engine().CreateObject("Panel", &root);
  panel->AddComponent<engine::MeshFilter>();
  panel->AddComponent<engine::MeshRenderer>()->sharedMaterial = BackdropMaterial();
  panel->AddComponent<BackdropPanel>();
}

}  // namespace

void RegisterBackgroundTemplates() {
  RegisterBackgroundShaders();
  // Low contrast on purpose: the liquids stay the brightest things on screen.
  engine::Templates::Register(Background(kBackgroundTemplates[0], 0x3A2D58, 0x7C506E));  // dusk violet -> rose
  engine::Templates::Register(Background(kBackgroundTemplates[1], 0x1E4A55, 0x7D7458));  // sea teal -> sand
  engine::Templates::Register(Background(kBackgroundTemplates[2], 0x161F3C, 0x2F2960));  // night blue -> indigo
  engine::Templates::Register({kFormationBackgroundTemplate, BuildBackdrop});
}

}  // namespace pourfall
