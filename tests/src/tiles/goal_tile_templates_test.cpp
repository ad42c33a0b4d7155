/*
 * Builds each goal tile template by name and checks the resulting object against its entry in the
 * kind table. The one name, such as "Egg", looks up both the kind and the template, so the two
 * have to agree on it. Templates sit in a registry reached through static calls, so each test
 * registers them first and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Scenes.h"
#include "effects/TileCollectEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/testing/TestHost.h"
#include "level/assets/TileKind.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/InfinityTile.h"
#include "tiles/MultiColorTile.h"

namespace pourfall {
namespace {

class GoalTileTemplatesTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { RegisterTemplates(); }
  void TearDown() override { engine::Templates::Clear(); }
  engine::testing::TestHost host;
};

// Each template builds the class its kind names, one cell, with a collect
// effect whose spawns are registered templates and whose sounds have clips.
TEST_P(GoalTileTemplatesTest, BuildsItsKindWithAnEffectThatResolves) {
  const TileKind* kind = FindTileKind(GetParam());
  const engine::Template* t = engine::Templates::Find(GetParam());
  ASSERT_NE(kind, nullptr);
  ASSERT_NE(t, nullptr);
  engine::Object* o = host.engine().Instantiate(*t, {0, 0, 0});
  // Fetched by base class so that one body serves all the kinds; the KindId check then tells
  // whether the right one was built.
  auto* tile = o->GetComponent<PlayerTile>();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->KindId(), kind->id);
  EXPECT_TRUE(tile->canFall()) << "one cell, and not static unless a level says so";
  EXPECT_FALSE(tile->IsStatic());
  EXPECT_TRUE(tile->FlyToGoal);
  for (TileCollectEffect* effect : o->GetComponentsInChildren<TileCollectEffect>()) {
    for (const PrefabSpawnInfo& spawn : effect->toSpawn) EXPECT_NE(spawn.Resolve(), nullptr) << spawn.prefab;
    EXPECT_TRUE(effect->playAudio);
    for (const AudioData& sound : effect->audioList) EXPECT_NE(sound.audioClip, nullptr);
  }
  // The loop above also passes when it finds no effect, so this proves that the root object
  // carries one, which the last check dereferences.
  ASSERT_NE(o->GetComponent<TileCollectEffect>(), nullptr);
  // Counting tiles stay after a hit; the others leave with their effect.
  const bool stays = dynamic_cast<InfinityTile*>(tile) != nullptr;
  EXPECT_EQ(o->GetComponent<TileCollectEffect>()->selfDestroyDelay, !stays);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GoalTileTemplatesTest,
                         ::testing::Values("Camera", "Birdhouse", "HeliumTank", "Egg", "MultiColor"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace pourfall
