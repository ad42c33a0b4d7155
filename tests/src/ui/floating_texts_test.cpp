/*
 * Covers the two kinds of text that answer collected bottles: the "+1" that flies to the top and
 * the praise shown for a big pour. Tests pick a level through Play, raise NormalTile::OnCollected
 * by hand and look at the texts this creates. A "+1" depends on an open goal for the bottle, so
 * the goals are set before Play builds the scene. Destroyed texts leave the scene only as frames
 * run, which is why several checks step a frame or skip objects already marked.
 */
#include <gtest/gtest.h>

#include "LevelSceneFixture.h"
#include "effects/BottleLabel.h"
#include "engine/ui/TextLabel.h"
#include "ui/FloatingText.h"
#include "ui/FloatingTextManager.h"
#include "ui/RewardText.h"
#include "ui/RewardTextPlayer.h"

namespace pourfall {
namespace {

using engine::Color;

// The level scene with its "+1" texts, played at the first or the second level.
class FloatingTextsTest : public testing::LevelSceneFixture {
 protected:
  void SetUp() override {
    LevelSceneFixture::SetUp();
    assets.prefabs.FloatingTextPrefab = "FloatingText";
    assets.prefabs.RewardTextPrefab = "RewardText";
    // The scene builder reads this hook each time the level loads, so setting it after the base
    // SetUp has registered the scene is early enough.
    addToScene = [this](engine::Engine& e) {
      manager = e.CreateObject("FloatingTextManager")->AddComponent<FloatingTextManager>();
    };
  }
  void TearDown() override {
    // The override is static and would outlast the fixture, making later tests start at the wrong
    // level.
    GameData::SetProgressOverride(std::nullopt);
    LevelSceneFixture::TearDown();
  }
  void Play(int levelNumber) {
    // Progress counts finished levels: Play(1) sets 0 and opens level(0), Play(2) sets 1 and opens
    // level(1).
    GameData::SetProgressOverride(levelNumber - 1);
    host.engine().LoadSceneNow("TestLevel");
    host.Frames(1);
  }
  std::vector<FloatingText*> Texts() {
    std::vector<FloatingText*> live;
    for (FloatingText* t : host.engine().FindObjectsOfType<FloatingText>()) {
      // A text whose destruction was requested can still be found until it is removed, so it must
      // not count as live.
      if (!t->object().destroyRequested()) live.push_back(t);
    }
    return live;
  }
  RewardTextPlayer& Player() { return *host.engine().FindObjectOfType<RewardTextPlayer>(); }

  engine::Ref<FloatingTextManager> manager;
};

TEST_F(FloatingTextsTest, TheFirstLevelShowsNoPlusOne) {
  level(0).RequiredAnyColor = 5;
  Play(1);
  host.Frames(1);
  EXPECT_FALSE(manager) << "removed at the level's start";
  NormalTile::OnCollected.Raise(Bottle(color(0)));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(FloatingTextsTest, OnePlusOnePerCountedBottleFlyingToTheTop) {
  level(1).RequiredAnyColor = 5;
  level(1).RequiredColors = {Forced(3, color(0)), Forced(0, color(1))};
  Play(2);
  ASSERT_TRUE(manager);
  NormalTile* red = Bottle(color(0));
  engine::Vec3 at = red->transform().position();
  NormalTile::OnCollected.Raise(red);
  std::vector<FloatingText*> texts = Texts();
  ASSERT_EQ(texts.size(), 1u) << "both counters moved, one text";
  EXPECT_EQ(texts[0]->textMesh->text(), "+1");
  engine::Vec3 start = at + manager->spawnOffset;
  // Depth is compared exactly and the board distance with a tolerance, because the text may
  // already have taken its first step.
  EXPECT_EQ(texts[0]->transform().position().z, start.z);
  EXPECT_LT(engine::BoardDistance(texts[0]->transform().position(), start), 0.15f) << "one frame's step on its way";
  Color bottom = color(0)->BottomColor;
  EXPECT_EQ(texts[0]->textMesh->color, FloatingTextManager::TextColorFor(bottom));

  engine::Ref<FloatingText> flying = texts[0];
  host.Seconds(0.5);
  EXPECT_GT(flying->transform().position().y, at.y);
  EXPECT_LT(flying->transform().position().y, manager->flyEndPos.y);
  // 1.05 seconds in all: the flight is over and the text rests on its end point, but it still
  // exists. Another 0.2 seconds see it removed.
  host.Seconds(0.55);
  ASSERT_TRUE(flying);
  EXPECT_EQ(flying->transform().position(), manager->flyEndPos);
  host.Seconds(0.2);
  EXPECT_FALSE(flying) << "gone after its flight";
}

TEST_F(FloatingTextsTest, AColourWithNoOpenGoalShowsNothing) {
  // Red needs one bottle and green none. Green finds no counter, the first red takes its counter
  // from 1 to 0, and the second red finds nothing open, so one text is made in total.
  level(1).RequiredColors = {Forced(1, color(0)), Forced(0, color(1))};
  Play(2);
  NormalTile::OnCollected.Raise(Bottle(color(1)));
  EXPECT_TRUE(Texts().empty()) << "no goal for it";
  NormalTile::OnCollected.Raise(Bottle(color(0)));
  NormalTile::OnCollected.Raise(Bottle(color(0), 1));
  EXPECT_EQ(Texts().size(), 1u) << "the second found its goal met";
}

TEST(FloatingTextColorTest, HalfwayToOpaqueWhite) {
  // Each channel, alpha included, is the mean of the bottom colour and 1: for 0.2 that is (0.2 +
  // 1) / 2 = 0.6, and a clear black becomes half-opaque grey.
  struct Case {
    Color bottom, text;
  } cases[] = {
      {{0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}},
      {{0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1}},
      {{1, 0.2f, 0.6f, 1}, {1, 0.6f, 0.8f, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatingTextManager::TextColorFor(c.bottom), c.text);
}

TEST_F(FloatingTextsTest, ANewRewardTextReplacesTheOneShowing) {
  RewardTextPlayer* early = nullptr;
  host.engine().LoadSceneNow("TestLevel");  // built but not yet started
  early = host.engine().FindObjectOfType<RewardTextPlayer>();
  early->SpawnRewardText();
  EXPECT_TRUE(early->object().children().empty()) << "nothing before the level starts";
  host.Frames(1);

  // Two requests without a frame between them must still end as one text once the frame has run.
  Player().SpawnRewardText();
  Player().SpawnRewardText();
  host.Frames(1);
  ASSERT_EQ(Player().object().children().size(), 1u);
  Player().SpawnRewardText();
  // Children are kept in order of creation, so the last one is the text just requested; after two
  // frames it must be the one that remains.
  engine::Object* newest = Player().object().children().back();
  host.Frames(2);
  ASSERT_EQ(Player().object().children().size(), 1u);
  EXPECT_EQ(Player().object().children()[0], newest);
  auto* reward = newest->GetComponent<RewardText>();
  EXPECT_FALSE(reward->Shown().empty());
  EXPECT_EQ(reward->image->text, reward->Shown());
  host.Seconds(RewardText::kLifetime);
  EXPECT_TRUE(Player().object().children().empty()) << "it fades and goes";
}

TEST_F(FloatingTextsTest, ABigPourAsksForPraiseOnce) {
  Play(2);
  for (size_t i = 0; i < 4; ++i) NormalTile::OnCollected.Raise(Bottle(color(0), i));
  EXPECT_TRUE(Player().object().children().empty()) << "four is an ordinary pour";
  // Running a frame sets the two pours apart, so the seven bottles below are a pour of their own
  // and not a continuation of the four.
  host.Frames(1);
  for (size_t i = 0; i < 7; ++i) NormalTile::OnCollected.Raise(Bottle(color(0), i));
  EXPECT_EQ(Player().object().children().size(), 1u);
}

TEST(RewardTextTest, AnEmptyListShowsABlankPraise) {
  engine::testing::TestHost host;
  engine::Object* o = host.Create("reward");
  auto* label = o->AddComponent<engine::TextLabel>();
  auto* reward = o->AddComponent<RewardText>();
  reward->image = label;
  host.Frames(1);
  EXPECT_EQ(label->text, "");
}

}  // namespace
}  // namespace pourfall
