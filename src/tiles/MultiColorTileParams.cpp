/*
 * Checks the colour list of a multi-colour tile against the level it stands in, and supplies the
 * list used when none is given. Entries are read first and then compared with the level's palette:
 * forced colours by pointer, random ones only by their number. Problems are collected in the list
 * passed in, and only a list that is no array or has a wrong size ends the check early.
 */
#include "tiles/MultiColorTileParams.h"

#include <algorithm>
#include <string>

#include "level/assets/LevelData.h"
#include "level/assets/LevelReader.h"
#include "tiles/MultiColorTile.h"

namespace pourfall {

std::vector<DistinctColor> DefaultMultiColorEntries() { return {{true, nullptr}, {true, nullptr}}; }

void CheckMultiColorParams(const Json& params, const JsonPointer& at, const LevelData& level, const Assets& assets,
                           FileProblems& problems) {
  std::vector<DistinctColor> entries = DefaultMultiColorEntries();
  const JsonPointer listAt = at / "colors";
  if (auto list = params.find("colors"); list != params.end()) {
    if (!CheckArray(*list, listAt, problems)) return;
    if (list->empty() || list->size() > MultiColorTile::kMaxCubes) {
      problems.Add(listAt, "a multi-colour tile holds 1 to " + std::to_string(MultiColorTile::kMaxCubes) +
                               " cubes, got " + std::to_string(list->size()));
      return;
    }
    entries.clear();
    for (size_t i = 0; i < list->size(); ++i)
      entries.push_back(ReadDistinctColor((*list)[i], listAt / i, problems, assets));
  }

  // The colours the palette is sure to hold: those RequiredColors names among the ones played.
  const size_t played = std::min(level.RequiredColors.size(), LevelData::kMaxColors);
  std::vector<const TileData*> named;
  for (size_t i = 0; i < played; ++i) {
    const DistinctColor& c = level.RequiredColors[i].Color;
    if (!c.IsRandomData && c.ForcedData) named.push_back(c.ForcedData);
  }
  // Even a level that lists no colours counts as playing kMinColors, so the default pair of random
  // cubes passes there while a third random cube would be reported.
  const size_t palette = std::clamp(level.RequiredColors.size(), LevelData::kMinColors, LevelData::kMaxColors);
  size_t random = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const DistinctColor& e = entries[i];
    if (e.IsRandomData) {
      // A forced entry whose ForcedData is null is neither counted here nor looked up below.
      ++random;
    } else if (e.ForcedData && std::find(named.begin(), named.end(), e.ForcedData) == named.end()) {
      problems.Add(listAt / i / "forcedData",
                   "colour " + Quote(e.ForcedData->id) + " is not in play: name it in RequiredColors");
    }
  }
  if (random > palette) {
    problems.Add(listAt, std::to_string(random) + " random cubes, but the level plays only " + std::to_string(palette) +
                             " colours");
  }
}

}  // namespace pourfall
