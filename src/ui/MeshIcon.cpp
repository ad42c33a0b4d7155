#include "ui/MeshIcon.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiPainter.h"

namespace pourfall {
namespace {

struct Piece {
  const engine::Mesh* mesh;
  engine::Affine toParent;  // mesh space -> the icon's parent space
  engine::Color color;
  int queue;
  bool tinted;  // its material has a colour; otherwise it is drawn in the glass tint
};

}  // namespace

void MeshIcon::Paint(engine::UiPainter& painter, const engine::UiFrame& frame, float alpha) {
  static const engine::PropertyId kColor = engine::Material::IdOf("_Color");
  engine::Object& root = object();
  std::vector<Piece> pieces;
  for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
    auto* filter = r->object().GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) continue;
    engine::Affine m = r->object().transform.LocalMatrix();
    float a = alpha;
    for (engine::Object* o = &r->object(); o != &root; o = o->parent()) a *= o->alpha;
    for (engine::Object* o = r->object().parent(); o && o != root.parent(); o = o->parent()) {
      m = o->transform.LocalMatrix() * m;
    }
    const engine::Material* material = r->drawnMaterial();
    bool tinted = material && material->HasProperty(kColor);
    engine::Color c = tinted ? material->GetColor(kColor) : glassColor;
    c.a *= a;
    pieces.push_back({filter->mesh.get(), m, PaintColor(c, 1), r->renderQueue(), tinted});
  }
  // Pieces without a colour of their own (the glass) are drawn as pale
  // silhouettes of the whole tile, so they go first; the rest follow in
  // render-queue order as on the board, so a symbol sits on its liquid.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& x, const Piece& y) {
    if (x.tinted != y.tinted) return !x.tinted;
    return x.queue < y.queue;
  });

  auto& vertices = painter.vertices();
  auto& indices = painter.indices();
  for (const Piece& p : pieces) {
    int base = static_cast<int>(vertices.size());
    for (engine::Vec2 v : p.mesh->vertices) {
      engine::Vec3 local = p.toParent.Apply({v.x, v.y, 0});
      vertices.push_back({painter.ToTarget(frame.ToCanvas({local.x, local.y})), p.color});
    }
    for (uint16_t i : p.mesh->triangles) indices.push_back(base + i);
  }
}

}  // namespace pourfall
