#pragma once

#include "engine/core/Component.h"

namespace pourfall {

// Marks, on a child of a board, the spot the obstacles tutorial points at.
class TutorialHighlightPoint : public engine::Component {};

}  // namespace pourfall
