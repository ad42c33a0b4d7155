/*
 * Prepares the start scene and leaves it once consent is settled. A stored answer starts the game
 * from OnStart; otherwise the ConsentService notifications do, and all these routes meet in
 * StartGame.
 */
#include "app/GameInitializer.h"

#include "app/ConsentService.h"
#include "app/DevelopmentRun.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/store/StoreService.h"
#include "level/GameData.h"

namespace pourfall {

// A developer run's store is cleared here, ahead of OnStart, so the Settled check there can't find
// an answer from an earlier run.
void GameInitializer::OnCreate() {
  // Each developer run starts as a first launch.
  if (DevelopmentRun::In(engine())) engine().store().DeleteAll();
  engine().time().SetTargetFrameRate(kTargetFrameRate);
  engine().Service<engine::Haptics>().SetEnabled(GameData::HapticsSetting());
}

void GameInitializer::OnEnable() {
  _subscriptions.push_back(ConsentService::OnConsentScreenPlayPressed.Subscribe([this] { StartGame(); }));
  _subscriptions.push_back(ConsentService::OnConsentSkipped.Subscribe([this] { StartGame(); }));
  _subscriptions.push_back(
      ConsentService::OnConsentGiven.Subscribe([this](bool ads, bool analytics) { StartGameBools(ads, analytics); }));
}

void GameInitializer::OnDisable() { _subscriptions.clear(); }

void GameInitializer::OnStart() {
  if (ConsentService::Settled(engine().store())) StartGame();
  FadeIn();
}

void GameInitializer::StartGame() {
  // One press of play arrives twice, first through OnConsentGiven and then through
  // OnConsentScreenPlayPressed; the second must not load the scene again.
  if (_startRequested) return;
  _startRequested = true;
  FadeIn();
  engine().LoadScene(kLevelScene);
}

void GameInitializer::FadeIn() {
  // The fade is optional: without a prefab the level still loads.
  if (!FadeCanvasPrefab) return;
  engine::Object* fade = engine().Instantiate(*FadeCanvasPrefab);
  if (auto* animator = fade->GetComponentInChildren<engine::Animator>()) animator->Play("FadeIn");
}

void GameInitializer::StartGameBools(bool, bool) { StartGame(); }

}  // namespace pourfall
