/*
 * Checks the tally of useless clicks, where a press adds one and a notification of a useful action
 * takes one off. Presses go through the test host, while the notifications are raised directly
 * without their panels.
 */
#include <gtest/gtest.h>

#include "app/InteractionsCounter.h"
#include "engine/testing/TestHost.h"
#include "ui/BuyExtraCards.h"
#include "ui/SettingsPanel.h"

namespace pourfall {
namespace {

TEST(InteractionsCounterTest, EveryPressCountsUntilAUsefulOneTakesItBack) {
  engine::testing::TestHost host;
  auto* counter = host.Create("GameManager")->AddComponent<InteractionsCounter>();
  // Lets the counter start before the first press.
  host.Frames(1);
  for (int i = 0; i < 3; ++i) host.PressAt({0, 0});
  EXPECT_EQ(counter->UselessClicksAmount(), 3);

  host.PressAt({0, 0});
  // The fourth press makes 4 and the notification brings it back to 3.
  BuyExtraCards::OnRetryPressed.Raise();
  EXPECT_EQ(counter->UselessClicksAmount(), 3) << "a useful press is not useless";

  BuyExtraCards::OnBuySucceeded.Raise();
  BuyExtraCards::OnBuySucceeded.Raise();
  BuyExtraCards::OnBuySucceeded.Raise();
  BuyExtraCards::OnBuySucceeded.Raise();
  // Four notifications without a press take 3 down to -1; the tally isn't held at zero.
  EXPECT_EQ(counter->UselessClicksAmount(), -1) << "useful notifications are not matched against presses";
  EXPECT_EQ(counter->BombsCreatedAmount(), 0);
}

TEST(InteractionsCounterTest, EachSettingsPanelNotificationIsAUsefulPress) {
  engine::testing::TestHost host;
  auto* counter = host.Create("GameManager")->AddComponent<InteractionsCounter>();
  host.Frames(1);
  // Four presses and four notifications cancel out, so a panel notification the counter missed
  // would leave the tally above 0.
  for (engine::Notification<>* n : {&SettingsPanel::OnSpawned, &SettingsPanel::OnHapticChanged,
                                    &SettingsPanel::OnAudioChanged, &SettingsPanel::OnClosed}) {
    host.PressAt({0, 0});
    n->Raise();
  }
  EXPECT_EQ(counter->UselessClicksAmount(), 0);
  // Only the count matters here, so no bomb is passed.
  counter->RegisterBombExploded(nullptr);
  EXPECT_EQ(counter->BombsExplodedAmount(), 1);
}

}  // namespace
}  // namespace pourfall
