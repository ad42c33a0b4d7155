#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {
struct Template;
}

namespace pourfall {

// The catalogue of templates the game instantiates by role. Templates are
// registered by name at start-up, so only names are kept; Find looks them up
// when they are needed.
struct PrefabsData {
  std::string NormalTilePrefab;
  std::string LiquidBubblePrefab;
  std::string FormationSlotPrefab;
  std::string StraightBombPrefab;
  std::string CrossBombPrefab;
  std::string TNTBombPrefab;
  std::string HelicopterBombPrefab;
  std::string HelicopterStraightBombPrefab;
  std::string HelicopterTNTBombPrefab;
  std::string UIGoalPrefab;
  std::string WinScreenPrefab;
  std::string FloatingTextPrefab;
  std::string FailScreenPrefab;
  std::string BuyExtraPrefab;
  std::string SettingsPanelPrefab;
  std::string TutorialCanvasPrefab;
  std::string RewardTextPrefab;
  std::string FadeCanvasPrefab;
  std::string GiveNeighboursParticlePrefab;
  std::string LinePrefab;

  struct Field {
    std::string_view key;  // the member's name, also its key in the catalogue file
    std::string PrefabsData::*member;
    // Whether the name must be a registered template. Roles whose game
    // features are not built yet have no template to find, so they stay
    // unchecked until they are.
    bool checked;
  };
  static const std::array<Field, 20>& Fields();

  // The registered template of that name; null when there is none.
  static const engine::Template* Find(std::string_view name);
};

}  // namespace pourfall
