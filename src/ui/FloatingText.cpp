/*
 * Sets the colour and then the words on its label, and does nothing without one.
 */
#include "ui/FloatingText.h"

#include "effects/BottleLabel.h"

namespace pourfall {

void FloatingText::Initialize(std::string_view text, engine::Color textColor) {
  if (!textMesh) return;
  textMesh->color = textColor;
  textMesh->SetText(text);
}

}  // namespace pourfall
