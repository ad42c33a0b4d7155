/*
 * Runs the start scene and checks what stands between a launch and the first level. A first launch
 * must wait for the consent screen, while a later one with a stored answer goes straight on.
 * Developer runs skip the question, clear the stored progress and keep the level-switching keys.
 * The tests set up the key-value store first, then load the scene and run frames, since the
 * store's content decides which path the launch takes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "../ui/LevelSceneFixture.h"
#include "app/BuildLimits.h"
#include "app/ConsentScreen.h"
#include "app/ConsentService.h"
#include "app/SceneSwitcher.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/store/StoreService.h"

namespace pourfall {
namespace {

// The start scene as a player in a window gets it: the privacy question asked.
class StartUpTest : public testing::LevelSceneFixture {
 protected:
  // Done in the constructor, which GoogleTest runs before SetUp, so the choice is in place before
  // any scene loads.
  StartUpTest() { startup.consent = ConsentAnswer::Ask; }

  int Objects(const std::string& name) {
    auto all = host.engine().AllObjects();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](engine::Object* o) { return o->name == name; }));
  }
  std::string Scene() { return host.engine().activeScene().name(); }
  engine::KeyValueStore& store() { return host.engine().store(); }
};

TEST_F(StartUpTest, AFirstLaunchWaitsInTheStartSceneUntilTheConsentScreenIsAnswered) {
  for (bool allow : {true, false}) {
    // Makes the second round a first launch again; the answer stored by the first would skip the
    // screen.
    store().DeleteAll();
    int starts = 0;
    auto started = GameManager::OnGameStarted.Subscribe([&](GameManager*) { ++starts; });
    host.engine().LoadSceneNow("Start");
    host.Frames(1);
    EXPECT_EQ(Objects("FadeCanvas"), 1) << "the start scene fades in";
    host.Seconds(5);
    ASSERT_EQ(Scene(), "Start") << "no time-out";
    auto* screen = host.engine().FindObjectOfType<ConsentScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->allowAnalytics()) << "nothing is kept until the player says so";
    EXPECT_FALSE(screen->allowOnIcon->activeSelf());

    // The switch starts off, so one toggle means consent and none means refusal.
    if (allow) screen->ToggleAllow();
    // Pressed twice, as by an impatient player; the level must still start just once.
    screen->PlayPressed();
    screen->PlayPressed();
    host.Frames(2);
    EXPECT_EQ(Scene(), "MainLevel");
    EXPECT_EQ(starts, 1) << "the answer's two notifications load the level once";
    // The default of -1 tells a missing key from a stored refusal, which is 0.
    EXPECT_EQ(store().GetInt(ConsentService::kAnalyticsKey, -1), allow ? 1 : 0);
    EXPECT_EQ(store().GetInt(ConsentService::kAdKey, -1), 0);
  }
}

TEST_F(StartUpTest, ALaterLaunchWithAKeyStoredLoadsTheLevelAtOnceAndLeavesNoDeveloperTools) {
  // The ad key alone, even holding a refusal, counts as an answer, so the screen is not shown
  // although this fixture asks for it.
  store().SetInt(ConsentService::kAdKey, 0);
  store().SetInt("LevelsFinishedKey", 1);
  host.engine().LoadSceneNow("Start");
  host.Frames(1);
  EXPECT_EQ(Scene(), "MainLevel") << "after the first frame";
  host.Frames(1);
  EXPECT_EQ(host.engine().FindObjectOfType<ConsentScreen>(true), nullptr);
  EXPECT_EQ(host.engine().FindObjectOfType<SceneSwitcher>(true), nullptr) << "removed itself";
  EXPECT_EQ(host.engine().FindObjectOfType<BuildLimits>(true), nullptr);
  EXPECT_EQ(store().GetInt("LevelsFinishedKey"), 1) << "a player's store is never cleared";
  EXPECT_EQ(host.engine().time().targetFrameRate(), 60);
}

TEST_F(StartUpTest, TheHapticsSwitchFollowsTheStoredSettingBeforeAnyLevel) {
  engine::Haptics& haptics = host.engine().Service<engine::Haptics>();
  for (bool setting : {false, true}) {
    GameData::SetHapticsSetting(setting);
    // Set to the opposite first, so the check passes only if loading the scene applies the stored
    // setting. No frame runs in between.
    haptics.SetEnabled(!setting);
    host.engine().LoadSceneNow("Start");
    EXPECT_EQ(haptics.enabled(), setting);
    EXPECT_EQ(GameManager::Instance, nullptr);
  }
}

class DeveloperRunTest : public StartUpTest {
 protected:
  // Runs after the base constructor and so replaces its Ask with Skip.
  DeveloperRunTest() {
    startup.consent = ConsentAnswer::Skip;
    startup.dev = true;
  }
};

TEST_F(DeveloperRunTest, StartsAsAFirstLaunchAndPreviousLevelOnLevelOneStoresMinusOneAndPlaysItAgain) {
  store().SetInt("LevelsFinishedKey", 1);
  store().SetInt(ConsentService::kAnalyticsKey, 1);
  host.engine().LoadSceneNow("Start");
  // Checked before the first frame, so the clearing must happen while the scene loads.
  EXPECT_FALSE(store().HasKey("LevelsFinishedKey")) << "cleared before anything else";
  host.Frames(2);
  ASSERT_EQ(Scene(), "MainLevel");
  ASSERT_EQ(GameManager::Instance->Level->LevelAsInt, 1);
  ASSERT_NE(host.engine().FindObjectOfType<BuildLimits>(), nullptr);
  // The handle turns false once its object is destroyed, which shows that the scene was really
  // reloaded and not just kept.
  engine::Ref<GameManager> first(GameManager::Instance);

  host.engine().input().QueueKeyDown(host.engine().FindObjectOfType<SceneSwitcher>()->previousKey);
  host.Frames(2);
  // The launch cleared the key, so one step back from no finished level gives -1, and level 1 is
  // still the one played.
  EXPECT_EQ(store().GetInt("LevelsFinishedKey"), -1);
  EXPECT_FALSE(first) << "the level scene was reloaded";
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(GameManager::Instance->Level->LevelAsInt, 1);

  // The largest int: adding one would overflow, so the step forward has to stop here.
  store().SetInt("LevelsFinishedKey", INT_MAX);
  host.engine().input().QueueKeyDown(host.engine().FindObjectOfType<SceneSwitcher>()->nextKey);
  host.Frames(2);
  EXPECT_EQ(store().GetInt("LevelsFinishedKey"), INT_MAX) << "the last level's skip stays put, never wraps";
}

}  // namespace
}  // namespace pourfall
