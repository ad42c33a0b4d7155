/*
 * Multiplies colour by tint channel by channel; the alpha argument scales only the fourth channel.
 */
#include "engine/ui/Graphic.h"

namespace engine {

Color Graphic::PaintColor(float alpha) const { return PaintColor(color, alpha); }

Color Graphic::PaintColor(Color base, float alpha) const {
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * alpha};
}

}  // namespace engine
