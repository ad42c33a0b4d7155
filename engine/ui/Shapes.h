#pragma once

#include <vector>

#include "engine/render/RenderTarget.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class Shape { Rectangle, RoundedRectangle, Ellipse };

// Appends a shape filling `pixels` (target pixels) as indexed triangles. With
// thickness > 0 only an outline that thick is drawn, inside the rect. Every
// edge gets a one-pixel soft edge, since the renderer does not smooth them.
void AppendShape(std::vector<Vertex>& vertices, std::vector<int>& indices, Shape shape, const Rect& pixels,
                 float radius, float thickness, Color color);

}  // namespace engine
