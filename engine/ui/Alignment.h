#pragma once

#include "engine/core/Math.h"

namespace engine {

// Where content sits inside a rect: left, centre or right by top, middle or bottom.
enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The alignment as fractions of the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
constexpr Vec2 AlignmentFactors(Alignment a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
