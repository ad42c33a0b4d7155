/*
 * Runs the level scene and compares the vibrations recorded by the silent backend with what each
 * event should cause. Settings, goals and currency are put in place first, then Launch loads the
 * scene, and the events come from raised notifications, the settings panel or real moves.
 * Comparing whole lists also catches a vibration that should not be there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../ui/LevelSceneFixture.h"
#include "bombs/BombTile.h"
#include "engine/platform/Haptics.h"
#include "feedback/HapticsManager.h"
#include "tiles/GlassTile.h"
#include "tiles/MultiLevelTile.h"
#include "ui/FailScreen.h"
#include "ui/SettingsPanel.h"

namespace pourfall {
namespace {

using engine::HapticPattern;

// The real level scene, its vibrations kept by the silent backend.
class HapticsManagerTest : public testing::LevelSceneFixture {
 protected:
  // Call it after the level data and settings are in place, so that the scene starts with them;
  // the frame lets its new objects start.
  GameManager& Launch() {
    host.engine().LoadSceneNow("MainLevel");
    host.Frames(1);
    return *GameManager::Instance;
  }
  const std::vector<HapticPattern>& Played() { return host.engine().Service<engine::Haptics>().silent()->played(); }
  void Collect(int n) {
    for (int i = 0; i < n; ++i) NormalTile::OnCollected.Raise(Bottle(color(0)));
  }
};

TEST_F(HapticsManagerTest, WithHapticsOffCollectionsAndWinsPlayNothingUntilThePanelTurnsThemOn) {
  GameData::SetHapticsSetting(false);
  // Five collections are raised in all, far below the goal of 50, so they do not win the level and
  // add a vibration of their own.
  level().RequiredColors = {Forced(50, color(0))};
  Launch();
  Collect(3);
  EXPECT_TRUE(Played().empty());

  canvas().SettingsButtonPressed();
  host.engine().FindObjectOfType<SettingsPanel>()->ToggleHaptics();
  Collect(2);
  EXPECT_EQ(Played(), std::vector<HapticPattern>(2, HapticPattern::LightImpact)) << "every pop, no throttling";

  host.engine().FindObjectOfType<SettingsPanel>()->ToggleHaptics();
  GameManager::OnGameWon.Raise();
  EXPECT_EQ(Played().size(), 2u) << "a win with haptics off plays nothing";
}

TEST_F(HapticsManagerTest, AClearedLayerVibratesAndAGlassFillingOrABombGoingOffPlaysNothingOfItsOwn) {
  GameData::SetHapticsSetting(true);
  level().RequiredColors = {Forced(50, color(0))};
  Launch();
  MultiLevelTile::OnLevelCompleted.Raise(nullptr);
  GlassTile::OnAddedTo.Raise();
  BombTile::OnExploded.Raise(nullptr);
  EXPECT_EQ(Played(), std::vector<HapticPattern>{HapticPattern::MediumImpact});
}

TEST_F(HapticsManagerTest, ALossAfterAPurchaseOfExtraMovesVibratesOnceAtTheLoss) {
  GameData::SetHapticsSetting(true);
  level().RequiredColors = {Forced(5, color(0))};
  // Enough for exactly one purchase: the first time the moves run out more can be bought, the
  // second time the game is lost.
  GameData::SetTotalPlayerCurrency(static_cast<int>(assets.config.BuyExtraMovesPrice));
  GameManager& m = Launch();
  m.SetRemainingMoves(1);
  PlayMove();
  host.engine().FindObjectOfType<FailScreen>()->BuyExtraPressed();
  host.Frames(1);  // the screen goes at the end of the frame
  EXPECT_TRUE(Played().empty()) << "the purchase itself plays nothing";
  m.SetRemainingMoves(1);
  PlayMove();  // no currency left: lost
  EXPECT_EQ(Played(), std::vector<HapticPattern>{HapticPattern::Failure});
}

}  // namespace
}  // namespace pourfall
