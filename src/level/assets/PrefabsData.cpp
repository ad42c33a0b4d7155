#include "level/assets/PrefabsData.h"

#include "engine/core/Template.h"

namespace pourfall {

const std::array<PrefabsData::Field, 20>& PrefabsData::Fields() {
  static const std::array<Field, 20> fields = {{
      {"NormalTilePrefab", &PrefabsData::NormalTilePrefab},
      {"LiquidBubblePrefab", &PrefabsData::LiquidBubblePrefab},
      {"FormationSlotPrefab", &PrefabsData::FormationSlotPrefab},
      {"StraightBombPrefab", &PrefabsData::StraightBombPrefab},
      {"CrossBombPrefab", &PrefabsData::CrossBombPrefab},
      {"TNTBombPrefab", &PrefabsData::TNTBombPrefab},
      {"HelicopterBombPrefab", &PrefabsData::HelicopterBombPrefab},
      {"HelicopterStraightBombPrefab", &PrefabsData::HelicopterStraightBombPrefab},
      {"HelicopterTNTBombPrefab", &PrefabsData::HelicopterTNTBombPrefab},
      {"UIGoalPrefab", &PrefabsData::UIGoalPrefab},
      {"WinScreenPrefab", &PrefabsData::WinScreenPrefab},
      {"FloatingTextPrefab", &PrefabsData::FloatingTextPrefab},
      {"FailScreenPrefab", &PrefabsData::FailScreenPrefab},
      {"BuyExtraPrefab", &PrefabsData::BuyExtraPrefab},
      {"SettingsPanelPrefab", &PrefabsData::SettingsPanelPrefab},
      {"TutorialCanvasPrefab", &PrefabsData::TutorialCanvasPrefab},
      {"RewardTextPrefab", &PrefabsData::RewardTextPrefab},
      {"FadeCanvasPrefab", &PrefabsData::FadeCanvasPrefab},
      {"GiveNeighboursParticlePrefab", &PrefabsData::GiveNeighboursParticlePrefab},
      {"LinePrefab", &PrefabsData::LinePrefab},
  }};
  return fields;
}

const engine::Template* PrefabsData::Find(std::string_view name) {
  return name.empty() ? nullptr : engine::Templates::Find(name);
}

}  // namespace pourfall
