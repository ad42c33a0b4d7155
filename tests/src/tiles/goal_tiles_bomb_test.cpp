#include <gtest/gtest.h>

#include "../bombs/BombFixture.h"
#include "level/GameData.h"
#include "tiles/GlassTile.h"
#include "tiles/MultiLevelTile.h"
#include "tiles/ObstacleTemplates.h"

namespace pourfall {
namespace {

// The real goal tiles in place of the bomb tests' stand-ins.
class GoalTilesUnderBombs : public testing::BombFixture {
 protected:
  void SetUp() override {
    BombFixture::SetUp();
    RegisterObstacleTemplates();
  }
};

// A vertical bomb: the safe beside it loses a layer to the side damage, the
// glass above takes a portion from the rocket, the bottle beside it is left.
TEST_F(GoalTilesUnderBombs, SideDamageTakesALayerAndARocketPoursAPortion) {
  (void)GameData::StraightBombDirection();  // the next bomb is vertical
  StartBoard({{"Glass", 0, 1}, {"Safe", -1, 0}, {"StraightBomb", 0, 0}, {"NormalTile", 1, 0}, {"NormalTile", 3, 3}});
  auto* safe = At<SafeTile>(-1, 0);
  auto* glass = At<GlassTile>(0, 1);
  ASSERT_TRUE(safe && glass);
  ASSERT_EQ(safe->layersLeft(), 3u);

  host.PressAt({0, 0});
  EXPECT_EQ(safe->layersLeft(), 2u);
  LetRocketsFly();
  EXPECT_EQ(safe->layersLeft(), 2u);
  EXPECT_FLOAT_EQ(glass->desiredFillAmount(), 1.0f / GlassTile::kDefaultCapacity);
}

}  // namespace
}  // namespace pourfall
