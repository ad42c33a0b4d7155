#pragma once

#include <string>

#include "level/assets/Assets.h"
#include "level/assets/JsonReader.h"
#include "level/assets/LevelData.h"

namespace pourfall {

// Reads one level file. Colours are looked up in `assets`, whose colours and
// tile set must already be loaded; tileSetUsable is false when the tile set
// had problems of its own, which turns off the check that the level's random
// colours fit in it.
LevelData ReadLevel(const Json& root, std::string id, FileProblems& problems, const Assets& assets, bool tileSetUsable,
                    bool requireRegisteredTemplates);

// Reads {"random": bool, "forcedData": colour id}; random by default.
DistinctColor ReadDistinctColor(const Json& value, const JsonPointer& at, FileProblems& problems, const Assets& assets);

}  // namespace pourfall
