/*
 * Checks the player's saved values: which store key each property uses, what it reads when nothing
 * or something odd is stored, and what a write sets off. The fixture gives each test its own
 * engine, and GameData's static functions work on that engine's store. Tests therefore go in
 * through GameData and look at the raw store, or plant a raw value and read it through GameData.
 * The key table and the parsing of typed values are tested without an engine.
 */
#include <climits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/testing/TestHost.h"
#include "level/GameData.h"
#include "level/Platform.h"

namespace pourfall {
namespace {

class GameDataTest : public ::testing::Test {
 protected:
  // The raw store behind GameData, for planting values its setters would not write and for seeing
  // exactly what they wrote.
  engine::KeyValueStore& store() { return host_.engine().store(); }
  engine::testing::TestHost host_;
};

// The closing loop proves that the reads left nothing behind. StraightBombDirection is left out
// because reading it writes to the store.
TEST_F(GameDataTest, FreshStoreReadsDefaultsWithoutWritingThem) {
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 0);
  EXPECT_EQ(GameData::LevelsFinished(), 0);
  EXPECT_TRUE(GameData::MusicSetting());
  // Haptics start switched off on Android and on elsewhere.
  EXPECT_EQ(GameData::HapticsSetting(), !IsAndroid());
  EXPECT_FALSE(GameData::BombTutorialCompleted());
  EXPECT_FALSE(GameData::TapOnTileTutorialCompleted());
  EXPECT_FALSE(GameData::EggsTutorialCompleted());
  EXPECT_FALSE(GameData::SafeTutorialCompleted());
  EXPECT_FALSE(GameData::GiftTutorialCompleted());
  EXPECT_FALSE(GameData::CameraTutorialCompleted());
  EXPECT_FALSE(GameData::JarTutorialCompleted());
  EXPECT_FALSE(GameData::WardrobeTutorialCompleted());
  EXPECT_FALSE(GameData::BirdhouseTutorialCompleted());
  EXPECT_FALSE(GameData::GlassTutorialCompleted());
  EXPECT_FALSE(GameData::BoxTutorialCompleted());
  for (const KeyInfo& info : GameData::Keys()) EXPECT_FALSE(store().HasKey(info.key)) << info.key;
}

// The getter has a side effect: it returns the current direction and stores its negation for the
// next call. From a fresh store it returns 1, -1, 1 and leaves -1 behind.
TEST_F(GameDataTest, StraightBombDirectionAlternatesThroughTheStore) {
  EXPECT_EQ(GameData::StraightBombDirection(), 1);
  EXPECT_EQ(GameData::StraightBombDirection(), -1);
  EXPECT_EQ(GameData::StraightBombDirection(), 1);
  EXPECT_EQ(store().GetInt("diagonalbombdirectionkey"), -1);
}

// Just the sign of the stored number counts, with zero read as positive. A stored 7 reads 1 and
// leaves -1; INT_MIN reads -1 and leaves 1, because the result is negated and not the stored
// value.
TEST_F(GameDataTest, StraightBombDirectionReadsOddStoredValuesBySign) {
  // 0 would never alternate and INT_MIN cannot be negated.
  const std::pair<int, int> cases[] = {{0, 1}, {7, 1}, {-4, -1}, {INT_MIN, -1}, {INT_MAX, 1}};
  for (auto [stored, read] : cases) {
    store().SetInt("diagonalbombdirectionkey", stored);
    EXPECT_EQ(GameData::StraightBombDirection(), read) << stored;
    EXPECT_EQ(store().GetInt("diagonalbombdirectionkey"), -read) << stored;
  }
}

// A negative level count is read as zero, while a valid one passes through unchanged.
TEST_F(GameDataTest, NegativeStoredProgressReadsZero) {
  store().SetInt("LevelsFinishedKey", -3);
  EXPECT_EQ(GameData::LevelsFinished(), 0);
  store().SetInt("LevelsFinishedKey", 12);
  EXPECT_EQ(GameData::LevelsFinished(), 12);
}

TEST_F(GameDataTest, EveryCurrencyWriteRaisesOnCurrencyChanged) {
  int raised = 0;
  int seen = -1;
  // The handler reads the balance back through GameData, so a raise that came before the write
  // would show the old value in seen.
  auto sub = GameData::OnCurrencyChanged.Subscribe([&] {
    ++raised;
    seen = GameData::TotalPlayerCurrency();  // the value is stored before the raise
  });
  // A fresh store already reads 0, so this shows that the event is raised even when the balance
  // does not change.
  GameData::SetTotalPlayerCurrency(0);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seen, 0);
  GameData::SetTotalPlayerCurrency(-20);  // no validation: callers check the balance
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(seen, -20);
  EXPECT_EQ(store().GetInt("totalplayercurrency"), -20);
}

// One integer setting as plain function pointers, so a single test body can serve several
// properties.
struct IntProperty {
  const char* key;
  int (*get)();
  void (*set)(int);
};

// GoogleTest finds this by argument lookup and names the failing parameter by its key instead of
// dumping its bytes.
void PrintTo(const IntProperty& p, std::ostream* os) { *os << p.key; }

class GameDataIntTest : public GameDataTest, public ::testing::WithParamInterface<IntProperty> {};

// Each direction is tested against the raw store, so a getter and setter that agreed on a wrong
// key would still fail.
TEST_P(GameDataIntTest, ReadsAndWritesItsExactKey) {
  const IntProperty& p = GetParam();
  p.set(41);
  EXPECT_EQ(store().GetInt(p.key), 41);
  // The lower value is planted straight in the store, because SetLevelsFinished does not take
  // progress back: after 41, setting 7 through it would leave 41.
  store().SetInt(p.key, 7);
  EXPECT_EQ(p.get(), 7);
}

INSTANTIATE_TEST_SUITE_P(Keys, GameDataIntTest,
                         ::testing::Values(IntProperty{"totalplayercurrency", &GameData::TotalPlayerCurrency,
                                                       &GameData::SetTotalPlayerCurrency},
                                           IntProperty{"LevelsFinishedKey", &GameData::LevelsFinished,
                                                       &GameData::SetLevelsFinished}));

struct BoolProperty {
  const char* key;
  bool (*get)();
  void (*set)(bool);
};

void PrintTo(const BoolProperty& p, std::ostream* os) { *os << p.key; }

class GameDataBoolTest : public GameDataTest, public ::testing::WithParamInterface<BoolProperty> {};

// The setter writes exactly 1 or 0, but the getter accepts any non-zero number, such as -7, as
// true.
TEST_P(GameDataBoolTest, StoresOneOrZeroAndReadsAnyNonZeroAsTrue) {
  const BoolProperty& p = GetParam();
  p.set(true);
  // The fallback of -1 tells a missing key from a stored 0, so writing false must really leave a
  // value behind.
  EXPECT_EQ(store().GetInt(p.key, -1), 1);
  EXPECT_TRUE(p.get());
  p.set(false);
  EXPECT_EQ(store().GetInt(p.key, -1), 0);
  EXPECT_FALSE(p.get());
  store().SetInt(p.key, -7);
  EXPECT_TRUE(p.get());
}

// These keys are spelled out and not taken from GameData::Keys(), because they name data already
// saved by players; renaming one would make the saved value unreachable.
INSTANTIATE_TEST_SUITE_P(
    Keys, GameDataBoolTest,
    ::testing::Values(
        BoolProperty{"musicsettingkey", &GameData::MusicSetting, &GameData::SetMusicSetting},
        BoolProperty{"hapticsettingkey", &GameData::HapticsSetting, &GameData::SetHapticsSetting},
        BoolProperty{"bombtutorialkey", &GameData::BombTutorialCompleted, &GameData::SetBombTutorialCompleted},
        BoolProperty{"taptutorialkey", &GameData::TapOnTileTutorialCompleted, &GameData::SetTapOnTileTutorialCompleted},
        BoolProperty{"eggstutorialkey", &GameData::EggsTutorialCompleted, &GameData::SetEggsTutorialCompleted},
        BoolProperty{"safetutorialkey", &GameData::SafeTutorialCompleted, &GameData::SetSafeTutorialCompleted},
        BoolProperty{"gifttutorialkey", &GameData::GiftTutorialCompleted, &GameData::SetGiftTutorialCompleted},
        BoolProperty{"cameratutorialkey", &GameData::CameraTutorialCompleted, &GameData::SetCameraTutorialCompleted},
        BoolProperty{"jartutorialkey", &GameData::JarTutorialCompleted, &GameData::SetJarTutorialCompleted},
        BoolProperty{"wardrobetutorialkey", &GameData::WardrobeTutorialCompleted,
                     &GameData::SetWardrobeTutorialCompleted},
        BoolProperty{"birdhousetutorialkey", &GameData::BirdhouseTutorialCompleted,
                     &GameData::SetBirdhouseTutorialCompleted},
        BoolProperty{"glasstutorialkey", &GameData::GlassTutorialCompleted, &GameData::SetGlassTutorialCompleted},
        BoolProperty{"boxtutorialkey", &GameData::BoxTutorialCompleted, &GameData::SetBoxTutorialCompleted}));

// Each entry is looked up twice, by store key and by property name, and both lookups must lead to
// the same record.
TEST(GameDataKeysTest, FindsEveryKeyByKeyOrPropertyWithItsType) {
  const std::tuple<const char*, const char*, KeyType> expected[] = {
      {"totalplayercurrency", "TotalPlayerCurrency", KeyType::Int},
      {"LevelsFinishedKey", "LevelsFinished", KeyType::Int},
      {"musicsettingkey", "MusicSetting", KeyType::Bool},
      {"hapticsettingkey", "HapticsSetting", KeyType::Bool},
      {"diagonalbombdirectionkey", "StraightBombDirection", KeyType::Int},
      {"bombtutorialkey", "BombTutorialCompleted", KeyType::Bool},
      {"taptutorialkey", "TapOnTileTutorialCompleted", KeyType::Bool},
      {"eggstutorialkey", "EggsTutorialCompleted", KeyType::Bool},
      {"safetutorialkey", "SafeTutorialCompleted", KeyType::Bool},
      {"gifttutorialkey", "GiftTutorialCompleted", KeyType::Bool},
      {"cameratutorialkey", "CameraTutorialCompleted", KeyType::Bool},
      {"jartutorialkey", "JarTutorialCompleted", KeyType::Bool},
      {"wardrobetutorialkey", "WardrobeTutorialCompleted", KeyType::Bool},
      {"birdhousetutorialkey", "BirdhouseTutorialCompleted", KeyType::Bool},
      {"glasstutorialkey", "GlassTutorialCompleted", KeyType::Bool},
      {"boxtutorialkey", "BoxTutorialCompleted", KeyType::Bool},
      {"crossbombtutorialkey", "CrossBombTutorialCompleted", KeyType::Bool},
      {"tntbombtutorialkey", "TNTBombTutorialCompleted", KeyType::Bool},
      {"bombmergetutorialkey", "BombMergeTutorialCompleted", KeyType::Bool},
      {"helicoptertutorialkey", "HelicopterTutorialCompleted", KeyType::Bool},
      {"discobombtutorialkey", "DiscoBombTutorialCompleted", KeyType::Bool},
      {"heliumtanktutorialkey", "HeliumTankTutorialCompleted", KeyType::Bool},
      {"multicolortutorialkey", "MultiColorTutorialCompleted", KeyType::Bool},
      {"drawingtutorialkey", "DrawingTutorialCompleted", KeyType::Bool},
  };
  for (const auto& [key, property, type] : expected) {
    auto byKey = GameData::FindKey(key);
    ASSERT_TRUE(byKey.has_value()) << key;
    EXPECT_EQ(byKey->property, property);
    EXPECT_EQ(byKey->type, type) << key;
    auto byProperty = GameData::FindKey(property);
    ASSERT_TRUE(byProperty.has_value()) << property;
    EXPECT_EQ(byProperty->key, key);
  }
  // Without this, a key added to GameData but not to the table above would go unnoticed.
  EXPECT_EQ(GameData::Keys().size(), std::size(expected));
  EXPECT_FALSE(GameData::FindKey("levelsfinishedkey").has_value());  // keys are case-sensitive
  EXPECT_FALSE(GameData::FindKey("AnalyticsConsent").has_value());   // the consent service's, not ours
}

// Each round first fills every key with the opposite of the value to be set. A tutorial flag that
// was skipped and another setting that was touched then both show up: for done = true all start at
// 0, and only the tutorial flags may become 1.
TEST_F(GameDataTest, SettingEveryTutorialTouchesEveryTutorialFlagAndNothingElse) {
  for (const bool done : {false, true}) {
    const int other = done ? 0 : 1;
    for (const KeyInfo& info : GameData::Keys()) store().SetInt(info.key, other);
    GameData::SetEveryTutorialCompleted(done);
    for (const KeyInfo& info : GameData::Keys()) {
      // Tutorial flags are recognised by their key text, so a new one must contain "tutorialkey"
      // or this test will expect it to stay untouched.
      const bool tutorial = std::string_view(info.key).find("tutorialkey") != std::string_view::npos;
      EXPECT_EQ(store().GetInt(info.key, -1), tutorial ? (done ? 1 : 0) : other) << info.key << " done=" << done;
    }
  }
}

// An empty optional means the text was refused. Parsing a flag is stricter than reading one: "2"
// is refused here, though a stored 2 would read as true. Numbers must be whole, use the entire
// text and fit an int, so "12x", "1.5" and "99999999999" all fail.
TEST(GameDataKeysTest, ParsesTypedInValues) {
  KeyInfo flag{"k", "K", KeyType::Bool};
  KeyInfo number{"k", "K", KeyType::Int};
  const std::tuple<const KeyInfo*, const char*, std::optional<int>> cases[] = {
      {&flag, "true", 1}, {&flag, "1", 1},      {&flag, "false", 0},          {&flag, "0", 0},
      {&flag, "yes", {}}, {&flag, "2", {}},     {&number, "-3", -3},          {&number, "150", 150},
      {&number, "", {}},  {&number, "12x", {}}, {&number, "99999999999", {}}, {&number, "1.5", {}},
  };
  for (const auto& [info, text, value] : cases) {
    EXPECT_EQ(info->Parse(text), value) << text;
  }
}

}  // namespace
}  // namespace pourfall
