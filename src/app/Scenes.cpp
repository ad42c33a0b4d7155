#include "app/Scenes.h"

#include "app/BuildLimits.h"
#include "app/ConsentScreen.h"
#include "app/CurrencyRewardsManager.h"
#include "app/DevelopmentRun.h"
#include "app/GameEventsManager.h"
#include "app/GameInitializer.h"
#include "app/SceneSwitcher.h"
#include "board/BackgroundSpawner.h"
#include "board/BoardTemplates.h"
#include "board/CollectionHandler.h"
#include "bombs/BombTemplates.h"
#include "bombs/BombsMerger.h"
#include "combo/CPITileMerger.h"
#include "combo/ComboTemplates.h"
#include "effects/BackgroundTemplates.h"
#include "effects/CameraAutoSize.h"
#include "effects/GameSounds.h"
#include "effects/GlassShader.h"
#include "effects/LiquidShader.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticsManager.h"
#include "feedback/JellyEffects.h"
#include "feedback/MusicManager.h"
#include "level/FadeTemplate.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"
#include "tiles/GoalTileTemplates.h"
#include "tiles/ObstacleTemplates.h"
#include "tutorials/TutorialTemplates.h"
#include "tutorials/TutorialsInitializer.h"
#include "ui/FloatingTextManager.h"
#include "ui/GameCanvasBuilder.h"
#include "ui/InterfaceTemplates.h"

namespace pourfall {
namespace {

constexpr float kMusicVolume = 0.35f;
// A collection's push on its neighbours: a swing of about a sixth of a cell,
// plain to see on a phone and settled within a second.
constexpr float kJellyPush = 2.5f;
constexpr engine::Vec3 kPlusOneOffset{0.55f, 0.1f, -1};
constexpr int kSolverVelocityPasses = 2;
constexpr int kSolverPositionPasses = 1;

void BuildStart(engine::Engine& e, const Assets& assets, StartupOptions startup) {
  e.Service<DevelopmentRun>().enabled = startup.dev;
  e.CreateObject("GameInitializer")->AddComponent<GameInitializer>()->FadeCanvasPrefab =
      PrefabsData::Find(assets.prefabs.FadeCanvasPrefab);
  // Before the level loads, so the persistent tutorials hear its start.
  e.CreateObject("TutorialsInitializer")->AddComponent<TutorialsInitializer>()->UseRegisteredTemplates();
  e.CreateObject("ConsentService")->AddComponent<ConsentService>()->answer = startup.consent;
  // The music lives here and survives every level load.
  engine::Object* music = e.CreateObject("Music");
  auto* source =
      music->AddComponent<engine::AudioSource>(GameSounds::Get().music, engine::PlayParams{kMusicVolume, 1, true});
  source->SetEnabled(false);  // the manager switches it on by the setting
  music->AddComponent<MusicManager>()->music = source;
}

void BuildMainLevel(engine::Engine& e, const Assets& assets) {
  // The bottles' soft-body containers sit on "Ignore Raycast" and touch nothing.
  for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
    e.physics().SetLayerCollision(engine::Layers::kIgnoreRaycast, layer, false);
  }
  // The board simulates one spring per bottle from a frozen anchor, and loose
  // pieces that touch nothing: the first solver pass already solves those
  // (later ones change the wobble by float noise), so more are wasted time.
  e.physics().SetSolverIterations(kSolverVelocityPasses, kSolverPositionPasses);
  engine::Object* camera = e.CreateObject("Main Camera");
  camera->transform.SetPosition({0, 0, -10});
  camera->AddComponent<engine::Camera>()->orthographicSize = 6;
  camera->AddComponent<CameraAutoSize>();

  BuildGameCanvas(e);
  e.CreateObject("CurrencyRewardsManager")->AddComponent<CurrencyRewardsManager>();
  // Beside the goal icon that flies from the same bottle, not under it.
  e.CreateObject("FloatingTextManager")->AddComponent<FloatingTextManager>()->spawnOffset = kPlusOneOffset;

  engine::Object* point = e.CreateObject("FormationPoint");
  engine::Object* collection = e.CreateObject("CollectionHandler");
  collection->AddComponent<CollectionHandler>();
  // The level about to be played decides how it is played.
  if (const LevelData* next = assets.levels.GetLevelInfo(); next && next->DragToConnect) {
    collection->AddComponent<CPITileMerger>();
  }
  e.CreateObject("BombsMerger")->AddComponent<BombsMerger>();
  e.CreateObject("AudioManager")->AddComponent<AudioManager>()->UseGameSounds();
  e.CreateObject("GameEventsManager")->AddComponent<GameEventsManager>();
  e.CreateObject("HapticsManager")->AddComponent<HapticsManager>()->UseGamePresets();
  e.CreateObject("SceneSwitcher")->AddComponent<SceneSwitcher>();
  e.CreateObject("BuildLimits")->AddComponent<BuildLimits>();

  auto* manager = e.CreateObject("GameManager")->AddComponent<GameManager>();
  manager->UseAssets(assets);
  manager->formationPoint = point;
  // After the controller, so the board's jelly rigs are built when its opening push comes.
  auto* jelly = e.CreateObject("JellyEffects")->AddComponent<JellyEffects>();
  jelly->maxForce = kJellyPush;

  auto* backgrounds = e.CreateObject("BackgroundSpawner")->AddComponent<BackgroundSpawner>();
  for (const char* name : kBackgroundTemplates) backgrounds->backgroundPrefabs.push_back(engine::Templates::Find(name));
  backgrounds->formationBackgroundPrefab = engine::Templates::Find(kFormationBackgroundTemplate);

  // A lost level dims the screen before its card.
  if (const engine::Template* lose = engine::Templates::Find(kLoseEffectTemplate)) e.Instantiate(*lose);
}

}  // namespace

void RegisterTemplates() {
  RegisterLiquidShader();
  RegisterGlassShader();
  RegisterBoardTemplates();
  RegisterBombTemplates();
  RegisterObstacleTemplates();
  RegisterGoalTileTemplates();
  RegisterComboTemplates();
  RegisterFadeTemplate();
  RegisterInterfaceTemplates();
  RegisterConsentScreenTemplate();
  RegisterBackgroundTemplates();
  RegisterTutorialTemplates();
}

void RegisterScenes(engine::Engine& engine, const Assets& assets, StartupOptions startup) {
  engine.RegisterScene("Start", [&assets, startup](engine::Engine& e) { BuildStart(e, assets, startup); });
  engine.RegisterScene(GameInitializer::kLevelScene, [&assets](engine::Engine& e) { BuildMainLevel(e, assets); });
}

}  // namespace pourfall
