#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "app/Scenes.h"
#include "board/ColumnKey.h"
#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/PermanentHoles.h"
#include "board/TileFormation.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/testing/TestHost.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"
#include "level/assets/TileKind.h"
#include "tiles/GlassTile.h"

namespace pourfall {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::testing::TestHost;

// A static tile two cells wide and high: it never falls and holds no slot.
class BlockTile : public PlayerTile {
 public:
  void TakeDamage() override { engine().Destroy(&object()); }
};

// Rides on every test bottle and notes, frame by frame, when the bottle last
// moved and when it first became visible after its drop-in.
class BottleWatch : public engine::Component {
 public:
  uint64_t lastMovedFrame = 0;
  uint64_t shownFrame = 0;

 protected:
  void OnStart() override { last_ = transform().position(); }
  void OnLateUpdate() override {
    uint64_t frame = engine().time().frameCount();
    Vec3 p = transform().position();
    if (!(p == last_)) lastMovedFrame = frame;
    last_ = p;
    if (shownFrame == 0 && transform().localScale().x > 0) shownFrame = frame;
  }

 private:
  Vec3 last_;
};

constexpr float kStagger = 0.1f;  // seconds: six frames at 60 a second
constexpr int kFramesPerStagger = 6;

class FormationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTemplates();
    engine::Templates::Register({"FormationTestBottle", [](Object& root) {
                                   engine::Templates::Find("NormalTile")->build(root);
                                   root.AddComponent<BottleWatch>();
                                 }});
    engine::Templates::Register({"FormationTestBlock", [](Object& root) {
                                   root.AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
                                   root.AddComponent<BlockTile>();
                                 }});

    assets.config.TilesFallSpeed = 0;  // falls jump when their delay ends
    assets.config.TilesBetweenFallsDelay = kStagger;
    assets.prefabs.NormalTilePrefab = "FormationTestBottle";
    assets.prefabs.FormationSlotPrefab = "FormationSlot";
    for (const char* id : {"red", "green", "blue"}) {
      fixtures::AddColor(assets, id);
    }
    auto level = std::make_unique<LevelData>();
    level->id = "001";
    level->Moves = 5;
    level->RequiredColors.resize(2);
    assets.allLevels.push_back(std::move(level));
    assets.levels.initialLevels = {assets.allLevels[0].get()};
  }

  LevelData& level() { return *assets.allLevels[0]; }

  void Bottle(float x, float y) { Place("FormationTestBottle", x, y, 1); }
  void Block(float x, float y) { Place("FormationTestBlock", x, y, 2); }
  void Place(const char* templateName, float x, float y, int size) {
    TilePlacement p;
    p.templateName = templateName;
    p.position = {x, y};
    p.width = p.height = size;
    level().FormationPrefab.tiles.push_back(p);
  }
  // A game tile centred at (x, y), static as the shipped boards place their goal tiles.
  void PlaceStatic(const char* templateName, float x, float y) {
    const TileKind* kind = FindTileKind(templateName);
    ASSERT_NE(kind, nullptr) << templateName;
    TilePlacement p;
    p.templateName = templateName;
    p.kind = kind->id;
    p.position = {x, y};
    p.width = kind->width;
    p.height = kind->height;
    p.isStatic = true;
    level().FormationPrefab.tiles.push_back(p);
  }

  // Starts the level, then adds empty slots; the next call is the first pass.
  TileFormation& Start(std::vector<Vec2> emptySlots = {}) {
    host.engine().RegisterScene("FormationTestLevel", [this](engine::Engine& e) {
      auto* m = e.CreateObject("GameManager")->AddComponent<GameManager>();
      m->UseAssets(assets);
    });
    host.engine().LoadSceneNow("FormationTestLevel");
    host.Frames(1);
    TileFormation& f = *GameManager::Instance->Formation;
    for (Vec2 at : emptySlots) f.SpawnSlot(at, nullptr);
    passFrame = host.engine().time().frameCount();
    return f;
  }

  FormationSlot* SlotAt(TileFormation& f, Vec2 at) {
    for (FormationSlot* s : f.Slots()) {
      if (s->transform().position().xy() == at) return s;
    }
    return nullptr;
  }
  PlayerTile* TileAt(TileFormation& f, Vec2 at) {
    FormationSlot* s = SlotAt(f, at);
    return s ? s->AttachedTile() : nullptr;
  }
  // Takes the bottle off the board and removes it, as a pour does.
  void Collect(TileFormation& f, Vec2 at) {
    PlayerTile* t = TileAt(f, at);
    ASSERT_NE(t, nullptr);
    SlotAt(f, at)->DetachTile();
    host.engine().Destroy(&t->object());
  }
  // Staggers after the pass at which a bottle's fall ended or its drop-in showed it.
  double FallStaggers(PlayerTile* t) {
    return static_cast<double>(t->GetComponent<BottleWatch>()->lastMovedFrame - passFrame) / kFramesPerStagger;
  }
  double DropInStaggers(PlayerTile* t) {
    return static_cast<double>(t->GetComponent<BottleWatch>()->shownFrame - passFrame) / kFramesPerStagger;
  }

  Assets assets;
  TestHost host;
  uint64_t passFrame = 0;
};

TEST(FormationColumnKeyTest, WritesTwoDecimalsFromSevenSignificantDigits) {
  struct Case {
    float x;
    const char* text;
  };
  const Case cases[] = {
      {1.001f, "1.00"},
      {1.004f, "1.00"},
      {1.05f, "1.05"},
      // Stored just below the half, but seven digits show the half, which rounds away from zero.
      {1.005f, "1.01"},
      {2.675f, "2.68"},
      {-1.005f, "-1.01"},
      {0.125f, "0.13"},
      {9.995f, "10.00"},
      {-3.5f, "-3.50"},
      {0.0f, "0.00"},
      // Nothing left to show: no sign, so these share the column at 0.
      {-0.001f, "0.00"},
      {-0.0f, "0.00"},
      // Seven significant digits at most: the rest of a large value is gone, a tiny one reads 0.
      {1234567.8f, "1234568.00"},
      {0.0000049f, "0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTwoDecimals(c.x), c.text) << c.x;
}

TEST_F(FormationTest, ColumnFallsBottomFirstThenRefillsAfterTheFalls) {
  Bottle(0, 2);
  Bottle(0, 4);
  TileFormation& f = Start({{0, 0}, {0, 1}, {0, 3}});
  PlayerTile* low = TileAt(f, {0, 2});
  PlayerTile* high = TileAt(f, {0, 4});
  std::vector<NormalTile*> refills;
  auto sub = TileFormation::OnTileRefilledFromTop.Subscribe([&](NormalTile* t) { refills.push_back(t); });
  int passes = 0;
  auto done = TileFormation::OnBroughtDownTiles.Subscribe([&] {
    ++passes;
    EXPECT_EQ(refills.size(), 3u) << "announced after every refill";
  });

  f.BringDownTiles();
  EXPECT_EQ(passes, 1);
  // Occupancy changes at once; the tiles are still drawn where they were.
  EXPECT_EQ(TileAt(f, {0, 0}), low);
  EXPECT_EQ(TileAt(f, {0, 1}), high);
  EXPECT_EQ(low->transform().position(), (Vec3{0, 2, 0}));
  EXPECT_TRUE(f.EmptySlots().empty());
  ASSERT_EQ(refills.size(), 3u);
  for (NormalTile* r : refills) {
    EXPECT_EQ(r->transform().localScale().x, 0) << "hidden until its drop-in";
    EXPECT_NE(r->Data, nullptr) << "coloured by the level controller";
  }

  host.Seconds(1);
  EXPECT_EQ(low->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(high->transform().position(), (Vec3{0, 1, 0}));
  EXPECT_DOUBLE_EQ(FallStaggers(low), 1);
  EXPECT_DOUBLE_EQ(FallStaggers(high), 2);
  const float ys[] = {2, 3, 4};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(refills[i]->SlotAttachedTo(), SlotAt(f, {0, ys[i]})) << "bottom first";
    EXPECT_DOUBLE_EQ(DropInStaggers(refills[i]), 3.0 + static_cast<double>(i)) << "slot " << ys[i];
  }
}

TEST_F(FormationTest, FallsAnimateFromWhereTheTileIsOverTheFallTime) {
  assets.config.TilesFallSpeed = 0.6f;  // 36 frames
  Bottle(0, 2);
  TileFormation& f = Start({{0, 0}, {0, 1}});
  PlayerTile* t = TileAt(f, {0, 2});
  f.BringDownTiles();

  host.Frames(kFramesPerStagger - 1);
  EXPECT_EQ(t->transform().position().y, 2) << "still waiting for its stagger";
  // The frame in which the wait ends already counts; 18 frames is half the fall.
  host.Frames(18);
  EXPECT_NEAR(t->transform().position().y, 1, 1e-4);
  host.Frames(19);
  EXPECT_EQ(t->transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(FormationTest, BlockingTileStopsFallsAndRefillsBelowIt) {
  // The block covers x = 0 and 1 at y = 2 and 3.
  Block(0.5f, 2.5f);
  Bottle(0, 1);
  Bottle(0, 4);
  TileFormation& f = Start({{0, 0}, {0, 5}, {1, 0}, {1, 1}, {1, 4}});
  PlayerTile* under = TileAt(f, {0, 1});
  PlayerTile* over = TileAt(f, {0, 4});
  EXPECT_EQ(f.BlockingTiles().size(), 1u);
  EXPECT_EQ(f.GetLowestEmptySlotUnderneath(SlotAt(f, {0, 4})), nullptr);

  f.BringDownTiles();
  EXPECT_EQ(TileAt(f, {0, 0}), under) << "a tile below the block falls as usual";
  EXPECT_EQ(TileAt(f, {0, 4}), over) << "no fall through the block";
  EXPECT_NE(TileAt(f, {0, 5}), nullptr);
  EXPECT_NE(TileAt(f, {1, 4}), nullptr);
  for (Vec2 roofed : {Vec2{0, 1}, Vec2{1, 0}, Vec2{1, 1}}) {
    EXPECT_TRUE(SlotAt(f, roofed)->IsEmpty()) << "no refill under the block at " << roofed.x << "," << roofed.y;
  }
}

TEST_F(FormationTest, CellsUnderATileThatNeverGoesRefillFromJustBelowIt) {
  const TileData* green = assets.colors[1].get();
  const TileData* blue = assets.colors[2].get();
  level().ForcedFromTop.resize(1);
  level().ForcedFromTop[0].ForcedColors = {{false, green}, {false, blue}};
  for (float y : {0.f, 1.f, 2.f, 4.f, 5.f}) Bottle(0, y);
  PlaceStatic("Camera", 0, 3);
  TileFormation& f = Start();
  PlayerTile* low = TileAt(f, {0, 2});
  PlayerTile* over = TileAt(f, {0, 4});
  Collect(f, {0, 1});
  Collect(f, {0, 5});
  EXPECT_EQ(CountPermanentHoles(f), 1u) << "only the hole under the camera; the top one refills anyway";
  std::vector<NormalTile*> refills;
  auto sub = TileFormation::OnTileRefilledFromTop.Subscribe([&](NormalTile* t) { refills.push_back(t); });

  f.BringDownTiles();
  EXPECT_EQ(TileAt(f, {0, 1}), low);
  EXPECT_EQ(TileAt(f, {0, 4}), over) << "nothing falls through the camera";
  EXPECT_TRUE(f.EmptySlots().empty());
  EXPECT_EQ(CountPermanentHoles(f), 0u);
  ASSERT_EQ(refills.size(), 2u);
  EXPECT_EQ(refills[0]->SlotAttachedTo(), SlotAt(f, {0, 2})) << "bottom first, the cell under the camera first";
  EXPECT_EQ(refills[1]->SlotAttachedTo(), SlotAt(f, {0, 5}));
  EXPECT_EQ(refills[0]->Data, green) << "the column's forced queue, in order";
  EXPECT_EQ(refills[1]->Data, blue);

  host.Seconds(1);
  EXPECT_DOUBLE_EQ(FallStaggers(low), 1);
  EXPECT_DOUBLE_EQ(DropInStaggers(refills[0]), 2) << "after the column's falls, like a refill from the top";
  EXPECT_DOUBLE_EQ(DropInStaggers(refills[1]), 3);
}

// One empty cell right under a static tile of each kind: only the kinds that
// never leave the board refill it; under the others it waits for them to go.
TEST_F(FormationTest, OnlyTilesThatNeverGoRefillTheCellsUnderThem) {
  struct Case {
    const char* templateName;
    bool refillDisabled;
    bool refills;
  };
  const Case cases[] = {
      {"Camera", false, true},        {"Birdhouse", false, true}, {"HeliumTank", false, true},
      {"Camera", true, false},        {"Glass", false, false},    {"BigGlass", false, false},
      {"Box", false, false},          {"Wardrobe", false, false}, {"MultiColor", false, false},
      {"StraightBomb", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.templateName) + (c.refillDisabled ? ", refill disabled" : ""));
    assets.config.RefillDisabled = c.refillDisabled;
    level().FormationPrefab.tiles.clear();
    // Its lowest cell sits over x = 0, y = 1, whatever its size.
    const TileKind* kind = FindTileKind(c.templateName);
    ASSERT_NE(kind, nullptr);
    PlaceStatic(c.templateName, 0.5f * static_cast<float>(kind->width - 1),
                1 + 0.5f * static_cast<float>(kind->height - 1));
    TileFormation& f = Start({{0, 0}});
    EXPECT_EQ(CountPermanentHoles(f), c.refills || c.refillDisabled ? 1u : 0u);
    f.BringDownTiles();
    EXPECT_EQ(SlotAt(f, {0, 0})->IsFilled(), c.refills);
    EXPECT_EQ(CountPermanentHoles(f), c.refillDisabled ? 1u : 0u);
  }
}

TEST_F(FormationTest, ACellGoesByTheNearestTileAboveIt) {
  // A glass between the camera and the bottom: the stretch under the camera
  // refills, the one under the glass waits for the glass.
  PlaceStatic("Camera", 0, 3);
  PlaceStatic("Glass", 0, 1);
  TileFormation& f = Start({{0, 0}, {0, 2}});
  EXPECT_EQ(f.RoofOver({0, 0, 0}), f.TilesOfKind<GlassTile>().front());
  EXPECT_EQ(CountPermanentHoles(f), 1u);
  f.BringDownTiles();
  EXPECT_TRUE(SlotAt(f, {0, 2})->IsFilled());
  EXPECT_TRUE(SlotAt(f, {0, 0})->IsEmpty());
  EXPECT_EQ(CountPermanentHoles(f), 0u);
}

TEST_F(FormationTest, RefillDisabledStillLetsTilesFall) {
  assets.config.RefillDisabled = true;
  Bottle(0, 2);
  TileFormation& f = Start({{0, 0}, {0, 1}});
  PlayerTile* t = TileAt(f, {0, 2});
  int refills = 0;
  auto sub = TileFormation::OnTileRefilledFromTop.Subscribe([&](NormalTile*) { ++refills; });
  int passes = 0;
  auto done = TileFormation::OnBroughtDownTiles.Subscribe([&] { ++passes; });

  f.BringDownTiles();
  EXPECT_EQ(TileAt(f, {0, 0}), t);
  EXPECT_TRUE(SlotAt(f, {0, 1})->IsEmpty());
  EXPECT_TRUE(SlotAt(f, {0, 2})->IsEmpty());
  EXPECT_EQ(refills, 0);
  EXPECT_EQ(passes, 1);
}

TEST_F(FormationTest, DestroyedBlockLeavesEmptySlotsOnItsCellsForTheNextPass) {
  Block(0.5f, 1.5f);
  for (float x : {0.0f, 1.0f}) {
    Bottle(x, 0);
    Bottle(x, 3);
  }
  TileFormation& f = Start();
  ASSERT_EQ(f.Slots().size(), 4u);
  f.BlockingTiles().front()->TakeDamage();
  host.Frames(1);

  std::vector<Vec2> empty;
  for (FormationSlot* s : f.EmptySlots()) empty.push_back(s->transform().position().xy());
  EXPECT_EQ(empty, (std::vector<Vec2>{{0, 1}, {1, 1}, {0, 2}, {1, 2}})) << "row by row, left to right";
  EXPECT_TRUE(f.BlockingTiles().empty());

  PlayerTile* top = TileAt(f, {0, 3});
  f.BringDownTiles();
  EXPECT_TRUE(f.EmptySlots().empty());
  EXPECT_EQ(TileAt(f, {0, 1}), top) << "falls into the freed cells";
  EXPECT_EQ(f.Slots().size(), 8u);
}

TEST_F(FormationTest, SlotsBehindAGoneTileFollowItsRoundedFootprint) {
  TileFormation& f = Start();
  struct Case {
    Vec2 size;
    bool isStatic;
    size_t slots;
  };
  // Halves round to even: 1.5 covers 2 cells, 2.5 covers 2. A tile that can
  // fall had a slot of its own and leaves none.
  const Case cases[] = {{{2, 2}, false, 4}, {{1.5f, 1}, false, 2}, {{2.5f, 1}, false, 2},
                        {{1, 3}, false, 3}, {{1, 1}, true, 1},     {{1, 1}, false, 0}};
  for (const Case& c : cases) {
    const size_t before = f.Slots().size();
    Object* o = host.Create("block", &f.object());
    o->AddComponent<engine::BoxCollider2D>()->SetSize(c.size);
    auto* block = o->AddComponent<BlockTile>();
    block->isStatic = c.isStatic;
    block->wasSpawnedForDisplayOnly = true;  // so only the direct call below counts
    f.CheckIfSpawnSlotsBehind(block);
    EXPECT_EQ(f.Slots().size() - before, c.slots) << c.size.x << " x " << c.size.y << (c.isStatic ? " static" : "");
  }
}

TEST_F(FormationTest, ColumnsGoByTheirTwoDecimalKey) {
  // 1.001 and 1.004 both read 1.00: one column, one stagger count.
  Bottle(1.004f, 1);
  Bottle(1.001f, 2);
  TileFormation& f = Start({{1.001f, 0}});
  PlayerTile* a = TileAt(f, {1.004f, 1});
  PlayerTile* b = TileAt(f, {1.001f, 2});
  std::vector<NormalTile*> refills;
  auto sub = TileFormation::OnTileRefilledFromTop.Subscribe([&](NormalTile* t) { refills.push_back(t); });
  f.BringDownTiles();
  host.Seconds(1);
  EXPECT_EQ(TileAt(f, {1.001f, 0}), a);
  EXPECT_EQ(TileAt(f, {1.004f, 1}), b);
  EXPECT_DOUBLE_EQ(FallStaggers(a), 1);
  EXPECT_DOUBLE_EQ(FallStaggers(b), 2);
  ASSERT_EQ(refills.size(), 1u);
  EXPECT_DOUBLE_EQ(DropInStaggers(refills[0]), 3);
}

TEST_F(FormationTest, NearbyColumnsCountApartButSeeEachOtherBelow) {
  Bottle(1.00f, 1);
  Bottle(1.05f, 3);
  TileFormation& f = Start({{1.00f, 0}, {1.05f, 2}});
  PlayerTile* high = TileAt(f, {1.05f, 3});
  EXPECT_EQ(f.GetLowestEmptySlotUnderneath(SlotAt(f, {1.05f, 3})), SlotAt(f, {1.00f, 0}))
      << "within 0.1 in x, so the slot below is seen";

  assets.config.RefillDisabled = true;
  f.BringDownTiles();
  host.Seconds(1);
  // Column 1.00 moved its bottle to y 0 first, so this one reaches y 1, with its own first stagger.
  EXPECT_EQ(TileAt(f, {1.00f, 1}), high);
  EXPECT_DOUBLE_EQ(FallStaggers(high), 1);
}

TEST_F(FormationTest, FallEndsQuietlyWhenItsTileGoes) {
  assets.config.TilesFallSpeed = 0.5f;
  assets.config.RefillDisabled = true;
  Bottle(0, 2);
  Bottle(1, 2);
  TileFormation& f = Start({{0, 0}, {1, 0}});
  engine::Ref<PlayerTile> waiting = TileAt(f, {0, 2});
  engine::Ref<PlayerTile> moving = TileAt(f, {1, 2});
  const size_t routinesBefore = host.engine().scheduler().runningCount();

  f.BringDownTiles();
  EXPECT_EQ(host.engine().scheduler().runningCount(), routinesBefore + 2);
  host.engine().Destroy(&waiting->object());  // gone before its stagger ends
  host.Frames(kFramesPerStagger + 10);
  EXPECT_FALSE(waiting);
  ASSERT_TRUE(moving);
  EXPECT_LT(moving->transform().position().y, 2);
  EXPECT_GT(moving->transform().position().y, 0);
  host.engine().Destroy(&moving->object());  // gone halfway down
  host.Seconds(1);
  EXPECT_FALSE(moving);
  EXPECT_EQ(host.engine().scheduler().runningCount(), routinesBefore);
  EXPECT_EQ(host.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(FormationTest, ANewerFallOfATileReplacesTheOlderOne) {
  assets.config.TilesFallSpeed = 0.6f;
  assets.config.RefillDisabled = true;
  Bottle(0, 1);
  Bottle(0, 3);
  Bottle(0, 5);
  TileFormation& f = Start({{0, 0}, {0, 2}, {0, 4}});
  PlayerTile* t = TileAt(f, {0, 5});
  f.BringDownTiles();
  ASSERT_EQ(TileAt(f, {0, 2}), t) << "third to move: it waits three staggers";

  // Before it even starts, the two bottles below go and a new pass sends it
  // to the bottom with one stagger; the older, later-ending fall must not win.
  host.Frames(3);
  Collect(f, {0, 0});
  Collect(f, {0, 1});
  f.BringDownTiles();
  ASSERT_EQ(TileAt(f, {0, 0}), t);
  float lastY = t->transform().position().y;
  for (int i = 0; i < 120; ++i) {
    host.Frames(1);
    float y = t->transform().position().y;
    EXPECT_LE(y, lastY) << "frame " << i;
    lastY = y;
  }
  EXPECT_EQ(t->transform().position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace pourfall
