/*
 * Turns the level in play into one JSON object and writes such an object to a file. DumpState
 * begins with null level fields and empty lists, then fills them from LevelState::Instance,
 * handing the formation's tiles to DumpTile and its bombs to DumpBomb. Both ask by dynamic_cast
 * what a piece is, so keys special to a kind appear only on pieces of that kind. Writing is a
 * separate step that takes a finished dump, so the state can be captured at one moment and saved
 * later.
 */
#include "app/StateDump.h"

#include <string>
#include <typeindex>

#include "board/NormalTile.h"
#include "board/PlayerTile.h"
#include "board/TileFormation.h"
#include "bombs/BombTile.h"
#include "bombs/HelicopterBomb.h"
#include "bombs/StraightBombTile.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Object.h"
#include "level/GameData.h"
#include "level/LevelState.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/GlassTile.h"
#include "tiles/MultiColorTile.h"
#include "tiles/MultiLevelTile.h"
#include "ui/GameCanvas.h"
#include "ui/UIGoal.h"
#include "util/TypeName.h"

namespace pourfall {
namespace {

using nlohmann::json;

const char* StateName(Enums::GameState state) {
  switch (state) {
    case Enums::GameState::Playing: return "Playing";
    case Enums::GameState::Won: return "Won";
    case Enums::GameState::Failed: return "Failed";
  }
  // Reached only by a value outside the named cases, which then reads as Playing. With no default
  // label, a compiler can warn when a new state lacks a case.
  return "Playing";
}

// A class's own name, without the namespace, so new tile kinds need no table here.
std::string ClassName(std::type_index type) {
  const std::string name = TypeName(type);
  // In "pourfall::NormalTile" the last "::" is at 8, so the name is cut from 10. A name without
  // one is kept whole.
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

json DumpTile(const PlayerTile& tile) {
  engine::Vec3 at = tile.transform().position();
  // A tile without a collider is written as one unit square.
  engine::Vec2 size = tile.Collider2D ? tile.Collider2D->size() : engine::Vec2{1, 1};
  // typeid on the reference gives the tile's real class, not PlayerTile. Colour and fill start as
  // null so that both keys exist on tiles that are not bottles too.
  json t = {{"class", ClassName(typeid(tile))},
            {"x", at.x},
            {"y", at.y},
            {"footprint", {size.x, size.y}},
            {"color", nullptr},
            {"FillPercentage", nullptr},
            {"inSlot", tile.SlotAttachedTo() != nullptr}};
  // These checks are independent rather than an else chain, so a tile that passes several gets the
  // keys of each. A bottle without Data keeps its null colour but still reports its fill.
  if (const auto* bottle = dynamic_cast<const NormalTile*>(&tile)) {
    if (bottle->Data) t["color"] = bottle->Data->id;
    t["FillPercentage"] = bottle->FillPercentage();
  }
  if (const auto* layered = dynamic_cast<const MultiLevelTile*>(&tile)) t["layersLeft"] = layered->layersLeft();
  if (const auto* glass = dynamic_cast<const GlassTile*>(&tile)) {
    t["glassFill"] = glass->desiredFillAmount();
    t["capacity"] = glass->capacity;
  }
  // The goal tiles' own state: where an egg is collected, which cubes are left.
  if (const auto* egg = dynamic_cast<const BringToBottomTile*>(&tile)) {
    t["bottom"] = {egg->bottomPosition().x, egg->bottomPosition().y};
  }
  if (const auto* multi = dynamic_cast<const MultiColorTile*>(&tile)) {
    json left = json::array();
    // A null colour is written as null instead of being skipped, so the list's length is still the
    // number of cubes left.
    for (const TileData* c : multi->remainingColors()) left.push_back(c ? json(c->id) : json(nullptr));
    t["remainingColors"] = left;
  }
  return t;
}

// A bomb's kind; for a straight bomb that has started, the line it clears;
// for a helicopter, the bomb it carries and whether it was set off (one
// still on the board after that had nothing to fly to).
json DumpBomb(const BombTile& bomb) {
  engine::Vec3 at = bomb.transform().position();
  json b = {{"kind", BombClassName(bomb.Class())}, {"direction", nullptr}, {"x", at.x}, {"y", at.y}};
  if (const auto* straight = dynamic_cast<const StraightBombTile*>(&bomb); straight && straight->started()) {
    b["direction"] = straight->isVertical ? "vertical" : "horizontal";
  }
  if (const auto* heli = dynamic_cast<const HelicopterBomb*>(&bomb)) {
    b["carries"] = heli->landBombPrefab.empty() ? json(nullptr) : json(heli->landBombPrefab);
    b["spent"] = heli->IsTriggered();
  }
  return b;
}

}  // namespace

json DumpState(int64_t currencyEarned) {
  json dump = {{"level", nullptr},
               {"State", nullptr},
               {"RemainingMoves", nullptr},
               {"TotalPlayerCurrency", GameData::TotalPlayerCurrency()},
               {"currencyEarned", currencyEarned},
               {"goals", json::array()},
               {"tiles", json::array()},
               {"bombs", json::array()}};
  const LevelState* manager = LevelState::Instance;
  // The keys are all present even here, with the currency filled in, so a reader needs no special
  // case.
  if (!manager) return dump;
  dump["level"] = manager->Level ? json(manager->Level->LevelAsInt) : json(nullptr);
  dump["State"] = StateName(manager->State);
  dump["RemainingMoves"] = manager->RemainingMoves();
  if (manager->GameCanvas) {
    for (const UIGoal* goal : manager->GameCanvas->uiGoals()) {
      // A goal type of typeid(void) names no tile class and becomes an empty string.
      dump["goals"].push_back({{"class", goal->GoalType == typeid(void) ? std::string() : ClassName(goal->GoalType)},
                               {"color", goal->RequiredData ? json(goal->RequiredData->id) : json(nullptr)},
                               {"initial", goal->InitialCount},
                               {"remaining", goal->RemainingCount}});
    }
  }
  if (manager->Formation) {
    for (const PlayerTile* tile : manager->Formation->AllTiles()) dump["tiles"].push_back(DumpTile(*tile));
    for (const BombTile* bomb : manager->Formation->TilesOfKind<BombTile>()) dump["bombs"].push_back(DumpBomb(*bomb));
  }
  return dump;
}

bool WriteStateDump(const std::filesystem::path& file, const json& dump, std::string& error) {
  // Indents by one space. The library's default object type sorts its keys, so dumps of equal
  // states match line by line.
  return engine::WriteWholeFile(file, dump.dump(1) + '\n', error);
}

}  // namespace pourfall
