#include "level/assets/LevelReader.h"

#include <algorithm>
#include <set>

#include "level/assets/FormationReader.h"
#include "level/assets/GoalKinds.h"
#include "level/assets/TileKind.h"

namespace pourfall {
namespace {

RequiredColor ReadRequiredColor(const Json& value, const JsonPointer& at, FileProblems& problems,
                                const Assets& assets) {
  RequiredColor rc;
  ObjectReader r(value, at, problems);
  r.Whole("Amount", rc.Amount);
  if (const Json* c = r.Take("Color")) rc.Color = ReadDistinctColor(*c, r.At("Color"), problems, assets);
  r.Finish();
  return rc;
}

ForcedQueue ReadForcedQueue(const Json& value, const JsonPointer& at, FileProblems& problems, const Assets& assets) {
  ForcedQueue q;
  ObjectReader r(value, at, problems);
  if (const Json* list = r.Take("ForcedColors"); list != nullptr && CheckArray(*list, r.At("ForcedColors"), problems)) {
    for (size_t i = 0; i < list->size(); ++i) {
      q.ForcedColors.push_back(ReadDistinctColor((*list)[i], r.At("ForcedColors") / i, problems, assets));
    }
  }
  r.Finish();
  return q;
}

// The palette takes one colour per entry; a colour named twice would leave it
// an entry short and shift every later colour goal onto the wrong colour. Random
// entries draw from the tile set without the named colours, so there must be
// enough left.
void CheckPaletteFits(const LevelData& level, FileProblems& problems, const Assets& assets, bool tileSetUsable) {
  const JsonPointer at = JsonPointer() / "RequiredColors";
  const size_t used = std::min(level.RequiredColors.size(), LevelData::kMaxColors);
  size_t randomCount =
      level.RequiredColors.size() < LevelData::kMinColors ? LevelData::kMinColors - level.RequiredColors.size() : 0;
  std::vector<const TileData*> named;
  for (size_t i = 0; i < used; ++i) {
    const DistinctColor& c = level.RequiredColors[i].Color;
    if (c.IsRandomData) {
      ++randomCount;
      continue;
    }
    if (c.ForcedData == nullptr) continue;  // already reported
    auto earlier = std::find(named.begin(), named.end(), c.ForcedData);
    if (earlier != named.end()) {
      problems.Add(at / i / "Color" / "forcedData", "colour " + Quote(c.ForcedData->id) + " is already in play");
    }
    named.push_back(c.ForcedData);
  }
  if (!tileSetUsable) return;
  size_t pool = 0;
  for (const TileData* t : assets.tileSet.Tiles) {
    if (std::find(named.begin(), named.end(), t) == named.end()) ++pool;
  }
  if (randomCount > pool) {
    problems.Add(at, std::to_string(randomCount) + " random colours wanted but the tile set has only " +
                         std::to_string(pool) + " others");
  }
}

// Values of tile params that depend on the rest of the level. A legend entry
// serves many cells but is checked, and reported, once.
void CheckTileParams(const LevelData& level, FileProblems& problems, const Assets& assets) {
  std::set<std::string> checked;
  for (const TilePlacement& p : level.FormationPrefab.tiles) {
    const TileKind* kind = FindTileKind(p.templateName);
    // The insert comes last so that only kinds with a level check enter the set. Its second value
    // is false for a template and params path seen before, which skips the other cells of the same
    // legend entry.
    if (!kind || !kind->checkInLevel || !checked.insert(kind->templateName + p.paramsAt.to_string()).second) continue;
    kind->checkInLevel(p.params, p.paramsAt, level, assets, problems);
  }
}

// The template name a designer would look for on the board.
std::string TemplateOf(TileKindId tile) {
  for (const TileKind* kind : AllTileKinds()) {
    if (kind->id == tile) return kind->templateName;
  }
  return "such";
}

// Goals that count hits (a camera's photos, say) count what their tiles do:
// with none of those tiles on the board the level could never be won.
void CheckHitGoalsHaveTiles(const LevelData& level, FileProblems& problems) {
  for (const GoalKind& goal : kGoalKinds) {
    const int amount = level.*goal.amount;
    if (goal.source != GoalAmount::Authored || amount == 0 || level.CountOf(goal.tile) > 0) continue;
    problems.Add(JsonPointer() / std::string(goal.key),
                 "asks for " + std::to_string(amount) + " but the board has no " + TemplateOf(goal.tile) + " tile");
  }
}

}  // namespace

DistinctColor ReadDistinctColor(const Json& value, const JsonPointer& at, FileProblems& problems,
                                const Assets& assets) {
  DistinctColor dc;
  ObjectReader r(value, at, problems);
  r.Bool("random", dc.IsRandomData);
  std::string id;
  if (r.String("forcedData", id)) {
    // The id is looked up even when random is true, so a misspelt one is still reported.
    // CheckPaletteFits tests random first and then ignores the named colour.
    dc.ForcedData = assets.FindColor(id);
    if (dc.ForcedData == nullptr) problems.Add(r.At("forcedData"), "unknown colour " + Quote(id));
  } else if (r.valid() && !dc.IsRandomData && r.Take("forcedData") == nullptr) {
    problems.Add(r.At("forcedData"), "required when random is false");
  }
  r.Finish();
  return dc;
}

LevelData ReadLevel(const Json& root, std::string id, FileProblems& problems, const Assets& assets, bool tileSetUsable,
                    bool requireRegisteredTemplates) {
  LevelData level;
  level.id = std::move(id);
  ObjectReader r(root, JsonPointer(), problems);
  if (const Json* f = r.Take("FormationPrefab", Need::Required)) {
    level.FormationPrefab = ReadFormation(*f, r.At("FormationPrefab"), problems, assets, requireRegisteredTemplates);
  }
  r.Whole("Moves", level.Moves, Need::Required, 1);
  r.Whole("RequiredAnyColor", level.RequiredAnyColor);
  if (const Json* list = r.Take("RequiredColors");
      list != nullptr && CheckArray(*list, r.At("RequiredColors"), problems)) {
    for (size_t i = 0; i < list->size(); ++i) {
      level.RequiredColors.push_back(ReadRequiredColor((*list)[i], r.At("RequiredColors") / i, problems, assets));
    }
  }
  for (const GoalKind& goal : kGoalKinds) r.Whole(goal.key, level.*goal.amount, Need::Optional, 0);
  if (const Json* list = r.Take("ForcedFromTop");
      list != nullptr && CheckArray(*list, r.At("ForcedFromTop"), problems)) {
    for (size_t i = 0; i < list->size(); ++i) {
      level.ForcedFromTop.push_back(ReadForcedQueue((*list)[i], r.At("ForcedFromTop") / i, problems, assets));
    }
  }
  r.Bool("DragToConnect", level.DragToConnect);
  r.Finish();
  if (r.valid()) {
    CheckPaletteFits(level, problems, assets, tileSetUsable);
    CheckTileParams(level, problems, assets);
    CheckHitGoalsHaveTiles(level, problems);
  }
  return level;
}

}  // namespace pourfall
