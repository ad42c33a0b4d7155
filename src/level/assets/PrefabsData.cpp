/*
 * Ties each catalogue key to the string member that holds its template name, so code can walk the
 * roles in a loop instead of naming each one. Turning a name into a template is a separate, later
 * step through Find.
 */
#include "level/assets/PrefabsData.h"

#include "engine/core/Template.h"

namespace pourfall {

// The table is built on the first call and shared afterwards. A new role needs its member, a row
// here and a larger count in both declarations: a surplus row does not compile, while a missing
// one leaves an entry with an empty key and a null member pointer.
const std::array<PrefabsData::Field, 20>& PrefabsData::Fields() {
  // key, member, checked (false: the role's feature is not built yet)
  static const std::array<Field, 20> fields = {{
      {"NormalTilePrefab", &PrefabsData::NormalTilePrefab, true},
      {"LiquidBubblePrefab", &PrefabsData::LiquidBubblePrefab, true},
      {"FormationSlotPrefab", &PrefabsData::FormationSlotPrefab, true},
      {"StraightBombPrefab", &PrefabsData::StraightBombPrefab, true},
      {"CrossBombPrefab", &PrefabsData::CrossBombPrefab, true},
      {"TNTBombPrefab", &PrefabsData::TNTBombPrefab, true},
      {"HelicopterBombPrefab", &PrefabsData::HelicopterBombPrefab, true},
      {"HelicopterStraightBombPrefab", &PrefabsData::HelicopterStraightBombPrefab, true},
      {"HelicopterTNTBombPrefab", &PrefabsData::HelicopterTNTBombPrefab, true},
      {"UIGoalPrefab", &PrefabsData::UIGoalPrefab, true},
      {"WinScreenPrefab", &PrefabsData::WinScreenPrefab, true},
      {"FloatingTextPrefab", &PrefabsData::FloatingTextPrefab, true},
      {"FailScreenPrefab", &PrefabsData::FailScreenPrefab, true},
      {"BuyExtraPrefab", &PrefabsData::BuyExtraPrefab, true},
      {"SettingsPanelPrefab", &PrefabsData::SettingsPanelPrefab, true},
      {"TutorialCanvasPrefab", &PrefabsData::TutorialCanvasPrefab, true},
      {"RewardTextPrefab", &PrefabsData::RewardTextPrefab, true},
      {"FadeCanvasPrefab", &PrefabsData::FadeCanvasPrefab, true},
      {"GiveNeighboursParticlePrefab", &PrefabsData::GiveNeighboursParticlePrefab, false},
      {"LinePrefab", &PrefabsData::LinePrefab, true},
  }};
  return fields;
}

// A role left without a name gives null, just like a name that is not registered.
const engine::Template* PrefabsData::Find(std::string_view name) {
  return name.empty() ? nullptr : engine::Templates::Find(name);
}

}  // namespace pourfall
