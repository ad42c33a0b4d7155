#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/testing/TempFolder.h"
#include "level/assets/PrefabsData.h"
#include "level/assets/TileKind.h"

namespace pourfall::testing {

// A folder named "assets" inside a fresh temporary folder, removed afterwards.
// Files are kept as JSON (or raw text) until Write, so a test can start from a
// sound set and break one thing.
class AssetFolder {
 public:
  AssetFolder() = default;

  std::map<std::string, nlohmann::json> json;  // relative path -> content
  std::map<std::string, std::string> text;     // written verbatim, over json
  bool withoutColorsFolder = false;

  // Writes every file and returns the assets folder.
  std::filesystem::path Write() {
    std::filesystem::path dir = parent_.path() / "assets";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    if (!withoutColorsFolder) std::filesystem::create_directories(dir / "colors");
    for (const auto& [path, value] : json) {
      if (!text.count(path)) Put(dir / path, value.dump(2));
    }
    for (const auto& [path, content] : text) Put(dir / path, content);
    return dir;
  }

 private:
  static void Put(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  engine::testing::TempFolder parent_{"pourfall-assets"};
};

// A small sound set: three colours, two levels on a 7 x 3 board.
inline void FillWithSoundAssets(AssetFolder& f) {
  using nlohmann::json;
  f.json["config.json"] = {{"TilesFallSpeed", 0.2}};
  json prefabs = json::object();
  for (const char* key : {"NormalTilePrefab",
                          "LiquidBubblePrefab",
                          "FormationSlotPrefab",
                          "StraightBombPrefab",
                          "CrossBombPrefab",
                          "TNTBombPrefab",
                          "HelicopterBombPrefab",
                          "HelicopterStraightBombPrefab",
                          "HelicopterTNTBombPrefab",
                          "UIGoalPrefab",
                          "WinScreenPrefab",
                          "FloatingTextPrefab",
                          "FailScreenPrefab",
                          "BuyExtraPrefab",
                          "SettingsPanelPrefab",
                          "TutorialCanvasPrefab",
                          "RewardTextPrefab",
                          "FadeCanvasPrefab",
                          "GiveNeighboursParticlePrefab",
                          "LinePrefab"}) {
    std::string name = key;
    prefabs[key] = "Test" + name.substr(0, name.size() - 6);
  }
  f.json["prefabs.json"] = prefabs;
  auto color = [](const char* hex, const char* symbol) {
    return json{{"LiquidColor", hex}, {"BottomColor", "#101010"},   {"GlassTint", "#FFFFFF80"},
                {"Symbol", symbol},   {"TrailPrefab", "TestTrail"}, {"MarkParticlesPrefab", "TestMark"}};
  };
  f.json["colors/orange.json"] = color("#E69F00", "circle");
  f.json["colors/blue.json"] = color("#0072B2", "star");
  f.json["colors/green.json"] = color("#009E73", "square");
  f.json["tileset.json"] = {{"Tiles", {"orange", "blue", "green"}}};
  f.json["levels/001.json"] = {
      {"Moves", 20},
      {"RequiredColors",
       {{{"Amount", 5}, {"Color", {{"random", false}, {"forcedData", "orange"}}}}, {{"Color", {{"random", true}}}}}},
      {"ForcedFromTop", {{{"ForcedColors", json::array()}}}},
      {"FormationPrefab",
       {{"grid", {"ooooooo", "ooooooo", "ooooooo"}}, {"legend", {{"o", {{"template", "NormalTile"}}}}}}},
  };
  f.json["levels/002.json"] = f.json["levels/001.json"];
  f.json["levels.json"] = {{"initialLevels", {"001"}}, {"mainRotation", {"002"}}};
}

// The tile kinds the sound set's boards may use beyond the bottle.
inline void RegisterTestKinds() {
  RegisterTileKind(TileKind{"TestCrate", TileKindId::BoxTile, 2, 2, true, {"layers"}});
  RegisterTileKind(TileKind{"TestEgg", TileKindId::EggTile, 1, 1, false, {"startingHealth"}});
  // A kind whose template is not built.
  RegisterTileKind(TileKind{"TestUnbuilt", TileKindId::JarTile, 1, 1, false, {}});
  // The kinds whose goals count hits, not tiles.
  RegisterTileKind(TileKind{"TestCamera", TileKindId::CameraTile, 1, 1, true, {}});
  RegisterTileKind(TileKind{"TestBirdhouse", TileKindId::BirdhouseTile, 1, 1, true, {}});
  RegisterTileKind(TileKind{"TestTank", TileKindId::HeliumTankTile, 1, 1, false, {}});
}

// Stand-ins for every template the sound set names.
inline void RegisterSoundTemplates() {
  auto noop = [](engine::Object&) {};
  for (const auto& field : PrefabsData::Fields()) {
    std::string key(field.key);
    engine::Templates::Register({"Test" + key.substr(0, key.size() - 6), noop});
  }
  for (const char* name :
       {"TestTrail", "TestMark", "NormalTile", "TestCrate", "TestEgg", "TestCamera", "TestBirdhouse", "TestTank"}) {
    engine::Templates::Register({name, noop});
  }
}

}  // namespace pourfall::testing
