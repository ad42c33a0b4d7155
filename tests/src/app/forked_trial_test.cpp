#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ForkedTrial.h"

namespace pourfall {
namespace {

// Children that answer, crash, hang, or say too much: each answer lands in
// its own place, a bad child's is missing, and the parent carries on.
TEST(ForkedTrialTest, EveryChildAnswersInItsPlaceAndABadOneIsMissing) {
  ASSERT_TRUE(CanForkTrials());
  ForkedTrials limits{.parallel = 3, .hangSeconds = 0.5, .maxAnswer = 4};
  enum Kind { Answers, Crashes, Hangs, Throws, TooLong };
  const std::vector<Kind> kinds{Answers, Crashes, Answers, Hangs, Throws, TooLong, Answers};
  auto answers = RunForkedTrials(kinds.size(), limits, [&](size_t i) -> std::string {
    switch (kinds[i]) {
      case Crashes: std::abort();
      case Hangs:
        for (volatile bool forever = true; forever;) {
        }
        return {};
      case Throws: throw 1;
      case TooLong: return "12345";
      case Answers: break;
    }
    return std::to_string(i) + "ok";
  });
  ASSERT_EQ(answers.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(i);
    if (kinds[i] == Answers) {
      ASSERT_TRUE(answers[i].has_value());
      EXPECT_EQ(*answers[i], std::to_string(i) + "ok");
    } else {
      EXPECT_FALSE(answers[i].has_value());
    }
  }
}

TEST(ForkedTrialTest, AChildChangesNothingInTheParent) {
  int value = 1;
  auto answers = RunForkedTrials(2, {}, [&](size_t) {
    value = 99;
    return std::to_string(value);
  });
  EXPECT_EQ(value, 1);
  EXPECT_EQ(answers[1], "99");
}

// A picture's worth of bytes comes through whole.
TEST(ForkedTrialTest, ALargeAnswerArrivesWhole) {
  const std::string big(3 << 20, 'x');
  auto answers = RunForkedTrials(1, {.maxAnswer = big.size()}, [&](size_t) { return big; });
  EXPECT_EQ(answers[0], big);
}

}  // namespace
}  // namespace pourfall
