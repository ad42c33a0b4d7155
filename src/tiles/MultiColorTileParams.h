#pragma once

#include <vector>

#include "level/assets/DistinctColor.h"
#include "level/assets/JsonReader.h"

namespace pourfall {

struct Assets;
struct LevelData;

// A multi-colour tile without "colors" in its params: two random cubes,
// which every palette (two colours at least) can give.
std::vector<DistinctColor> DefaultMultiColorEntries();

// Checks a multi-colour tile's params: "colors" is a list of one to four
// colour entries ({"random": true} or {"random": false, "forcedData": id}).
// A forced cube must be a colour the level names in RequiredColors, or no
// bottle may ever match it; random cubes never repeat, so there may be no more
// of them than the level plays colours.
void CheckMultiColorParams(const Json& params, const JsonPointer& at, const LevelData& level, const Assets& assets,
                           FileProblems& problems);

}  // namespace pourfall
