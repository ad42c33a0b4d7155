/*
 * Checks that the counter is a plain balance: each press adds one, each useful notification takes
 * one off.
 */
#include <gtest/gtest.h>

#include "board/InteractionsCounter.h"
#include "engine/testing/TestHost.h"
#include "ui/BuyExtraCards.h"

namespace pourfall {
namespace {

TEST(InteractionsCounterTest, EveryPressCountsUntilAUsefulOneTakesItBack) {
  engine::testing::TestHost host;
  auto* counter = host.Create("GameManager")->AddComponent<InteractionsCounter>();
  host.Frames(1);
  for (int i = 0; i < 3; ++i) host.PressAt({0, 0});
  EXPECT_EQ(counter->UselessClicksAmount(), 3);

  // The press brings the count to 4 and the retry takes it back to 3.
  host.PressAt({0, 0});
  BuyExtraCards::OnRetryPressed.Raise();
  EXPECT_EQ(counter->UselessClicksAmount(), 3) << "a useful press is not useless";

  // Four notifications without a press: 3 - 4 = -1, so the balance isn't held at zero.
  BuyExtraCards::OnBuySucceeded.Raise();
  BuyExtraCards::OnBuySucceeded.Raise();
  BuyExtraCards::OnBuySucceeded.Raise();
  BuyExtraCards::OnBuySucceeded.Raise();
  EXPECT_EQ(counter->UselessClicksAmount(), -1) << "useful notifications are not matched against presses";
  EXPECT_EQ(counter->BombsCreatedAmount(), 0);
}

}  // namespace
}  // namespace pourfall
