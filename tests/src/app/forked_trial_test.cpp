#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/ForkedTrial.h"

namespace pourfall {
namespace {

// Children that answer, crash, hang, or say too much: each answer lands in
// its own place, a bad child's is missing, and the parent carries on.
TEST(ForkedTrialTest, EveryChildAnswersInItsPlaceAndABadOneIsMissing) {
  ASSERT_TRUE(CanForkTrials());
  ForkedTrials limits{.parallel = 3, .hangSeconds = 0.5, .maxAnswer = 2};
  enum Kind { Answers, Crashes, Hangs, Throws, TooLong };
  const std::vector<Kind> kinds{Answers, Crashes, Answers, Hangs, Throws, TooLong, Answers};
  auto answers = RunForkedTrials(kinds.size(), limits, [&](size_t i) -> std::vector<double> {
    switch (kinds[i]) {
      case Crashes: std::abort();
      case Hangs:
        for (volatile bool forever = true; forever;) {
        }
        return {};
      case Throws: throw 1;
      case TooLong: return {1, 2, 3};
      case Answers: break;
    }
    return {static_cast<double>(i), -0.5};
  });
  ASSERT_EQ(answers.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(i);
    if (kinds[i] == Answers) {
      ASSERT_TRUE(answers[i].has_value());
      EXPECT_EQ(*answers[i], (std::vector<double>{static_cast<double>(i), -0.5}));
    } else {
      EXPECT_FALSE(answers[i].has_value());
    }
  }
}

TEST(ForkedTrialTest, AChildChangesNothingInTheParent) {
  int value = 1;
  auto answers = RunForkedTrials(2, {}, [&](size_t) -> std::vector<double> {
    value = 99;
    return {static_cast<double>(value)};
  });
  EXPECT_EQ(value, 1);
  EXPECT_EQ(answers[1], (std::vector<double>{99}));
}

}  // namespace
}  // namespace pourfall
