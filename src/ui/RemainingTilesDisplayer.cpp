/*
 * Writes a number into the text label found on its own object, doing nothing when there is none.
 */
#include "ui/RemainingTilesDisplayer.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/TextLabel.h"

namespace pourfall {

void RemainingTilesDisplayer::OnCreate() { _text = GetComponent<engine::TextLabel>(); }

void RemainingTilesDisplayer::UpdateText(uint32_t newValue) {
  if (_text) _text->text = std::to_string(newValue);
}

}  // namespace pourfall
