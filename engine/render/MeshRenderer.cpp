/*
 * Bundles a renderer's mesh, drawn material, placement and opacity into one MeshDraw and passes it
 * to the shader its material names, along with the triangles kept from an earlier draw.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {
const PropertyId kRenderQueue = Material::IdOf("_RenderQueue");
}

Material& MeshRenderer::material() {
  if (!instance_) {
    instance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
  }
  return *instance_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<const Material> m) {
  // The copy goes with its property changes, so a reference taken from material() must not be used
  // past this call.
  sharedMaterial = std::move(m);
  instance_.reset();
}

int MeshRenderer::renderQueue() const {
  const Material* m = drawnMaterial();
  if (m && m->HasProperty(kRenderQueue)) return static_cast<int>(m->GetFloat(kRenderQueue));
  return kDefaultQueue;
}

void MeshRenderer::Draw(DrawContext& ctx) {
  auto* filter = GetComponent<MeshFilter>();
  const Material* m = drawnMaterial();
  if (!filter || !filter->mesh || !m) return;
  float alpha = EffectiveAlpha(object());
  if (alpha <= 0) return;
  const ShaderFunction& shader = Shaders::Find(m->shader);
  // Triangles kept by one shader are not another's.
  if (&shader != keptBy_) kept_.valid = false;
  // Compared by address, which holds because Find returns a reference to the registry's own entry.
  keptBy_ = &shader;
  MeshDraw draw{*filter->mesh, *m, object(), transform().LocalToWorld(), alpha, &kept_};
  shader(ctx, draw);
}

}  // namespace engine
