#pragma once

#include "level/assets/Assets.h"
#include "level/assets/FormationSpec.h"
#include "level/assets/JsonReader.h"

namespace pourfall {

// Reads a level's board, written for people to edit by hand:
//   "grid":   rows of characters, top row first, "." for an empty cell;
//   "legend": character -> {"template", optional "isStatic", "forcedColor", "params"},
//             for 1 x 1 tiles only;
//   "tiles":  [{"template", "x", "y", optional "width", "height", "isStatic",
//             "forcedColor", "params"}] for larger tiles or one-off settings,
//             (x, y) being the bottom-left cell, counted from the left and the bottom.
// Every problem is reported; tiles with problems are left out.
FormationSpec ReadFormation(const Json& value, const JsonPointer& at, FileProblems& problems, const Assets& assets,
                            bool requireRegisteredTemplates);

}  // namespace pourfall
