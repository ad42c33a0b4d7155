#pragma once

#include <memory>

#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace engine {

// Draws its object's mesh (from the MeshFilter beside it) with a material.
// Reading `material()` gives this renderer its own copy of the shared material
// on first use, so a property written on one bottle never shows on another.
class MeshRenderer : public Drawable {
 public:
  std::shared_ptr<const Material> sharedMaterial;
  bool castShadows = false;  // kept for authored data; 2D drawing has no shadows

  Material& material();
  bool hasInstance() const { return static_cast<bool>(instance_); }
  // The material drawing uses: the instance once there is one, else the shared one.
  const Material* drawnMaterial() const { return instance_ ? instance_.get() : sharedMaterial.get(); }
  // Replacing the material drops this renderer's instance.
  void SetMaterial(std::shared_ptr<const Material> m);

  // The material's "_RenderQueue" when it has one.
  int renderQueue() const override;
  void Draw(DrawContext& ctx) override;

 private:
  std::shared_ptr<Material> instance_;
  KeptDraw kept_;  // what the shader drew last frame
  const ShaderFunction* keptBy_ = nullptr;
};

}  // namespace engine
