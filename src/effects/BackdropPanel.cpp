#include "effects/BackdropPanel.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace pourfall {

void BackdropPanel::SetSize(engine::Vec2 size) {
  size_ = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
  Rebuild();
}

void BackdropPanel::OnCreate() { Rebuild(); }

void BackdropPanel::Rebuild() {
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) return;
  float radius = std::min(cornerRadius, std::min(size_.x, size_.y) * 0.5f);
  filter->mesh = engine::Mesh::RoundedRect(size_, radius, 8);
  // The shader needs the radius to find each arc's normal for the inner shadow.
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->material().SetFloat("_CornerRadius", radius);
}

}  // namespace pourfall
