#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/LevelSceneFixture.h"

namespace pourfall {
namespace {

class FirstFrameTest : public testing::LevelSceneFixture {};

TEST_F(FirstFrameTest, ATapInTheLevelsFirstFrameIsDecidedWithTheGoalsBuilt) {
  level().RequiredAnyColor = 5;
  host.engine().LoadSceneNow("TestLevel");
  GameManager& m = *GameManager::Instance;
  // The end bottle with no partner: the tap decides at once, spending nothing.
  NormalTile* tapped = Bottle(color(0), 0);
  Bottle(color(1), 1);
  int failedTaps = 0;
  auto sub = CollectionHandler::OnCollectionFailed.Subscribe([&] { ++failedTaps; });
  engine::Vec3 at = tapped->transform().position();
  host.PressAt({at.x, at.y});
  EXPECT_EQ(failedTaps, 1) << "the press is heard in that first frame";
  EXPECT_EQ(canvas().TotalGoals(), 5);
  EXPECT_EQ(m.State, Enums::GameState::Playing) << "five bottles to collect, none collected";
}

}  // namespace
}  // namespace pourfall
