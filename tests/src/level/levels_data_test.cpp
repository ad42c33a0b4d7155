/*
 * Checks which level is chosen for a stored progress, and the number it is given. Each case fills
 * an initial list of three and a rotation of the stated length, writes the progress to the
 * engine's store and calls GetLevelInfo, which reads it back. The levels start out blank, so the
 * test can also see that the chosen one was validated.
 */
#include <climits>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/testing/TestHost.h"
#include "level/GameData.h"
#include "level/assets/LevelsData.h"

namespace pourfall {
namespace {

// index counts within the list that fromRotation selects, not across both lists.
struct ChoiceCase {
  const char* name;
  int storedProgress;
  int rotationLength;  // with 3 initial levels
  bool fromRotation;   // else from the initial levels
  size_t index;
  int levelAsInt;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class LevelChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
 protected:
  LevelChoiceTest() {
    for (int i = 0; i < 3; ++i) levels_.initialLevels.push_back(Make());
    for (int i = 0; i < GetParam().rotationLength; ++i) levels_.mainRotation.push_back(Make());
  }

  // Each level has its own allocation, so the pointers held in levels_ stay valid while owned_
  // grows.
  LevelData* Make() {
    owned_.push_back(std::make_unique<LevelData>());
    return owned_.back().get();
  }

  engine::testing::TestHost host_;
  std::vector<std::unique_ptr<LevelData>> owned_;
  LevelsData levels_;
};

// Past the initial levels the rotation index is (progress - 3) % length: progress 4 gives 1 % 2 =
// 1 and number 5, progress 5 gives 2 % 2 = 0 and number 6. With no rotation, progress 7 falls back
// to the first initial level, still numbered 8.
TEST_P(LevelChoiceTest, ChoosesByProgressAndNumbersItProgressPlusOne) {
  const ChoiceCase& c = GetParam();
  // Written straight to the store, so that a negative value can be tried as well.
  host_.engine().store().SetInt("LevelsFinishedKey", c.storedProgress);
  const auto& list = c.fromRotation ? levels_.mainRotation : levels_.initialLevels;

  LevelData* chosen = levels_.GetLevelInfo();

  // Compares addresses, because the blank levels are otherwise alike.
  ASSERT_EQ(chosen, list[c.index]);
  EXPECT_EQ(chosen->LevelAsInt, c.levelAsInt);
  EXPECT_EQ(chosen->RequiredColors.size(), 2u) << "the chosen level is validated";
}

// n = 3 initial levels, m = 2 in rotation unless the case says otherwise.
INSTANTIATE_TEST_SUITE_P(Progress, LevelChoiceTest,
                         ::testing::Values(ChoiceCase{"Zero", 0, 2, false, 0, 1},
                                           ChoiceCase{"LastInitial", 2, 2, false, 2, 3},
                                           ChoiceCase{"FirstRotation", 3, 2, true, 0, 4},
                                           ChoiceCase{"LastRotation", 4, 2, true, 1, 5},
                                           ChoiceCase{"RotationWrapsAround", 5, 2, true, 0, 6},
                                           ChoiceCase{"NegativeProgressIsZero", -3, 2, false, 0, 1},
                                           ChoiceCase{"BeyondInitialWithoutRotation", 7, 0, false, 0, 8},
                                           // (INT_MAX - 3) % 2 = 0; the number saturates instead of overflowing.
                                           ChoiceCase{"LargestProgress", INT_MAX, 2, true, 0, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelsDataTest, CountsBothListsAndHasNothingToChooseWhenEmpty) {
  engine::testing::TestHost host;
  LevelData a, b;
  LevelsData levels;
  EXPECT_EQ(levels.GetLevelInfo(), nullptr);
  levels.initialLevels = {&a};
  // a stands in both lists and counts twice: 1 + 2 = 3.
  levels.mainRotation = {&b, &a};
  EXPECT_EQ(levels.TotalLevelsCount(), 3);
}

}  // namespace
}  // namespace pourfall
