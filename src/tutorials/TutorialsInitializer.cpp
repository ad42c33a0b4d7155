/*
 * Ties persistent tutorials to their templates and spawns the unfinished ones when the initializer
 * is created. A static table gives each tutorial a template name and a completion check, and the
 * component's templates array runs parallel to it, so an index means the same tutorial in both.
 * The array has to be filled, by authoring or by name lookup, before OnCreate walks it.
 */
#include "tutorials/TutorialsInitializer.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "level/GameData.h"

namespace pourfall {

const std::array<PersistentTutorial, kPersistentTutorialCount>& PersistentTutorials() {
  // Matching is by position alone, so moving a row changes which tutorial an authored slot stands
  // for. The number of rows must equal kPersistentTutorialCount: a row left out would leave a null
  // completed pointer for OnCreate to call.
  static const std::array<PersistentTutorial, kPersistentTutorialCount> table = {{
      {"boxTutorialPrefab", "Tutorial_Box", &GameData::BoxTutorialCompleted},
      {"bombTutorialPrefab", "Tutorial_Bomb", &GameData::BombTutorialCompleted},
      {"eggsTutorialPrefab", "Tutorial_Eggs", &GameData::EggsTutorialCompleted},
      {"safeTutorialPrefab", "Tutorial_Safe", &GameData::SafeTutorialCompleted},
      {"giftTutorialPrefab", "Tutorial_Gift", &GameData::GiftTutorialCompleted},
      {"cameraTutorialPrefab", "Tutorial_Camera", &GameData::CameraTutorialCompleted},
      {"jarTutorialPrefab", "Tutorial_Jar", &GameData::JarTutorialCompleted},
      {"wardrobeTutorialPrefab", "Tutorial_Wardrobe", &GameData::WardrobeTutorialCompleted},
      {"birdhouseTutorialPrefab", "Tutorial_Birdhouse", &GameData::BirdhouseTutorialCompleted},
      {"glassTileTutorialPrefab", "Tutorial_GlassTile", &GameData::GlassTutorialCompleted},
      {"crossBombTutorialPrefab", "Tutorial_CrossBomb", &GameData::CrossBombTutorialCompleted},
      {"tntBombTutorialPrefab", "Tutorial_TNTBomb", &GameData::TNTBombTutorialCompleted},
      {"bombMergeTutorialPrefab", "Tutorial_BombMerge", &GameData::BombMergeTutorialCompleted},
      {"helicopterTutorialPrefab", "Tutorial_Helicopter", &GameData::HelicopterTutorialCompleted},
      {"discoBombTutorialPrefab", "Tutorial_DiscoBomb", &GameData::DiscoBombTutorialCompleted},
      {"heliumTankTutorialPrefab", "Tutorial_HeliumTank", &GameData::HeliumTankTutorialCompleted},
      {"multiColorTutorialPrefab", "Tutorial_MultiColor", &GameData::MultiColorTutorialCompleted},
      {"drawingTutorialPrefab", "Tutorial_Drawing", &GameData::DrawingTutorialCompleted},
  }};
  return table;
}

void TutorialsInitializer::UseRegisteredTemplates() {
  for (size_t i = 0; i < templates.size(); ++i) {
    // Replaces whatever was authored in the slot.
    templates[i] = engine::Templates::Find(PersistentTutorials()[i].templateName);
  }
}

void TutorialsInitializer::OnCreate() {
  for (size_t i = 0; i < templates.size(); ++i) {
    // The flag is read through the function pointer here, not when the table is built, so it
    // reflects progress at this moment.
    if (!PersistentTutorials()[i].completed()) SpawnTutorial(templates[i]);
  }
}

void TutorialsInitializer::SpawnTutorial(const engine::Template* prefab) {
  if (!prefab) return;
  engine().DontDestroyOnLoad(engine().Instantiate(*prefab));
}

}  // namespace pourfall
