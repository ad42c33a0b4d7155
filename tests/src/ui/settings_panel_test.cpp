/*
 * Drives the settings panel through the real start scene and checks what it does to time, icons,
 * sound, haptics and the stored settings. The fixture tests call Launch first, because Open and
 * Music rely on the canvas and managers that the scenes create. The persistence test builds its
 * own hosts instead, so that two engines can run one after the other on the same save file.
 * AudioManager::IsEnabled is static and outlives a host, so it is put back to true after each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LevelSceneFixture.h"
#include "app/InteractionsCounter.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Haptics.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "feedback/AudioManager.h"
#include "feedback/MusicManager.h"
#include "tutorials/TutorialCanvas.h"
#include "ui/SettingsPanel.h"

namespace pourfall {
namespace {

// The shipped scenes: the start scene (with the music) and then "MainLevel".
class SettingsPanelTest : public testing::LevelSceneFixture {
 protected:
  void TearDown() override {
    AudioManager::IsEnabled = true;
    LevelSceneFixture::TearDown();
  }
  GameManager& Launch() {
    host.engine().LoadSceneNow("Start");
    host.Frames(2);
    return *GameManager::Instance;
  }
  SettingsPanel& Open() {
    canvas().SettingsButtonPressed();
    auto* panel = host.engine().FindObjectOfType<SettingsPanel>();
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  engine::AudioSource& Music() { return *MusicManager::Instance->music; }
};

TEST_F(SettingsPanelTest, OpeningAndClosingAtOnceChangesNothingAndResumesAtNormalSpeed) {
  // Only haptics is stored as off, so the two icon pairs must show opposite states; a panel that
  // ignored the settings or mixed them up would fail.
  GameData::SetHapticsSetting(false);
  GameManager& m = Launch();
  SettingsPanel& panel = Open();
  EXPECT_EQ(engine::GameTime().timeScale(), 0.0f);
  EXPECT_TRUE(panel.soundOnIcon->activeSelf());
  EXPECT_FALSE(panel.soundOffIcon->activeSelf());
  EXPECT_FALSE(panel.hapticsOnIcon->activeSelf()) << "the icons show the stored settings";
  EXPECT_TRUE(panel.hapticsOffIcon->activeSelf());

  panel.ClosePressed();
  EXPECT_EQ(engine::GameTime().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::GameTime().fixedDeltaTime(), 0.02f);
  EXPECT_TRUE(GameData::MusicSetting());
  EXPECT_FALSE(GameData::HapticsSetting());
  // The closed panel is looked up only after a frame has run, which gives its removal time to take
  // effect.
  host.Frames(1);
  EXPECT_EQ(host.engine().FindObjectOfType<SettingsPanel>(), nullptr);
  // Each of the two presses lowers the count by one, from 0 to -2.
  EXPECT_EQ(m.InteractionsCounter->UselessClicksAmount(), -2) << "opening and closing were useful presses";
}

TEST_F(SettingsPanelTest, SoundToggledTwiceEndsOnWithTheMusicOnAndTwoNotifications) {
  Launch();
  ASSERT_TRUE(Music().enabled());
  int changes = 0;
  // Subscribed before the panel opens, so a notification sent by merely opening it would push the
  // final count above two.
  auto heard = SettingsPanel::OnAudioChanged.Subscribe([&] { ++changes; });
  SettingsPanel& panel = Open();

  panel.ToggleSounds();
  EXPECT_FALSE(GameData::MusicSetting());
  EXPECT_FALSE(AudioManager::IsEnabled) << "one switch silences the sounds too";
  EXPECT_FALSE(Music().enabled());
  EXPECT_TRUE(panel.soundOffIcon->activeSelf());
  EXPECT_FALSE(panel.soundOnIcon->activeSelf());

  panel.ToggleSounds();
  EXPECT_TRUE(GameData::MusicSetting());
  EXPECT_TRUE(AudioManager::IsEnabled);
  EXPECT_TRUE(Music().enabled());
  EXPECT_TRUE(panel.soundOnIcon->activeSelf());
  EXPECT_EQ(changes, 2);
}

TEST_F(SettingsPanelTest, RestartReloadsTheSameLevelAndKeepsTheBankedCurrency) {
  assets.config.CurrencyForNormalTile = 7;
  GameManager& m = Launch();
  // The Ref turns false once its manager is destroyed, which proves that the restart built a new
  // one. The plain reference m must not be used after that point.
  engine::Ref<GameManager> old(&m);
  // Copied into a string up front, since the old manager is gone by the time the ids are compared.
  const std::string id = m.Level->id;
  NormalTile::OnCollected.Raise(Bottle(color(0)));
  ASSERT_EQ(GameData::TotalPlayerCurrency(), 7);
  Open().RestartLevelPressed();
  host.Frames(1);
  EXPECT_FALSE(old);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(GameManager::Instance->Level->id, id);
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 7);
  EXPECT_EQ(engine::GameTime().timeScale(), 1.0f) << "the new level runs";
}

// Two launches on one save file: each is an engine of its own.
TEST(SettingsPersistenceTest, ASettingPersistsIntoTheNextLevelAndTheNextLaunch) {
  namespace fs = std::filesystem;
  // The random seed in the name keeps runs with different seeds apart, and the directory is
  // cleared first so that no earlier save can supply the settings.
  const fs::path dir = fs::temp_directory_path() /
                       ("pourfall-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  // This is a plain TEST without the fixture, so templates, catalogue, colours and levels are set
  // up by hand here, and the templates are cleared again at the end.
  RegisterTemplates();
  Assets assets;
  fixtures::UseGameCatalogue(assets);
  for (const char* id : {"red", "green", "blue"}) fixtures::AddColor(assets, id);
  for (const char* id : {"001", "002"}) fixtures::AddRowLevel(assets, id, 7, 3);
  assets.levels.initialLevels = {assets.allLevels[0].get(), assets.allLevels[1].get()};

  // The store is set before the scene loads, so that the managers read their settings from
  // player.db as they start. The returned pointer is good only while its host lives.
  auto launch = [&](engine::testing::TestHost& host) {
    host.engine().SetStore(std::make_unique<engine::SqliteStore>(dir / "player.db"));
    RegisterScenes(host.engine(), assets);
    host.engine().LoadSceneNow("Start");
    host.Frames(2);
    return &host.engine().Service<engine::Haptics>();
  };
  {
    engine::testing::TestHost host;
    engine::Haptics* haptics = launch(host);
    ASSERT_TRUE(haptics->enabled()) << "on by default off Android";
    GameManager::Instance->GameCanvas->SettingsButtonPressed();
    auto* panel = host.engine().FindObjectOfType<SettingsPanel>();
    panel->ToggleHaptics();
    panel->ToggleSounds();
    EXPECT_FALSE(haptics->enabled()) << "at once";
    panel->RestartLevelPressed();
    // Without this, the false left by ToggleHaptics would satisfy the check below even if the new
    // level never applied the setting.
    haptics->SetEnabled(true);  // the next level's haptics manager sets it again from the setting
    host.Frames(2);
    EXPECT_FALSE(haptics->enabled());
    EXPECT_FALSE(MusicManager::Instance->music->enabled());
  }
  engine::testing::TestHost next;
  engine::Haptics* haptics = launch(next);
  EXPECT_FALSE(GameData::HapticsSetting());
  EXPECT_FALSE(haptics->enabled());
  EXPECT_FALSE(GameData::MusicSetting());
  EXPECT_FALSE(AudioManager::IsEnabled);
  EXPECT_FALSE(MusicManager::Instance->music->enabled());
  AudioManager::IsEnabled = true;
  engine::Templates::Clear();
  fs::remove_all(dir);
}

TEST_F(SettingsPanelTest, TheGearIsIgnoredWhileATutorialIsUpAndItsTapGoesToTheTutorial) {
  Launch();
  // Presses and releases at the centre of the gear's on-screen rectangle, so the tap passes
  // through the engine's input handling, which decides who gets it; calling SettingsButtonPressed
  // would bypass that.
  auto pressGear = [&] {
    engine::Rect r = canvas().settingsButton->GetComponent<engine::RectTransform>()->screenRect();
    host.engine().input().QueuePointerDown(r.center());
    host.engine().input().QueuePointerUp(r.center());
    host.Frames(1);
  };
  const engine::Template* t = engine::Templates::Find(GameManager::Instance->Prefabs().TutorialCanvasPrefab);
  auto* tutorial = host.engine().Instantiate(*t)->GetComponent<TutorialCanvas>();
  tutorial->Initialize(nullptr, "Tap anywhere", 500, {360, 640}, {100, 100}, {});
  // Tracks the tutorial without keeping it alive, so it reads false once the tap has closed it.
  engine::Ref<TutorialCanvas> up(tutorial);
  host.Seconds(1);
  pressGear();
  host.Frames(1);
  EXPECT_EQ(host.engine().FindObjectOfType<SettingsPanel>(), nullptr);
  EXPECT_FALSE(up) << "the tap closed the tutorial, as any tap would";
  // An open panel would hold the time scale at 0, so 1 confirms that the tap did not pause the
  // game.
  EXPECT_EQ(engine::GameTime().timeScale(), 1.0f);

  pressGear();
  EXPECT_NE(host.engine().FindObjectOfType<SettingsPanel>(), nullptr) << "with no tutorial up the gear opens the panel";
}

}  // namespace
}  // namespace pourfall
