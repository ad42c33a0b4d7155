/*
 * Checks how Notification delivers to its handlers and how the Subscription token controls a
 * handler's life. Handlers run in subscription order, a token that is unsubscribed, destroyed or
 * overwritten ends its deliveries, and changes made by a handler count from the next Raise on.
 * Handlers report through captured counters and vectors.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Notification.h"

namespace engine {
namespace {

TEST(NotificationTest, DeliversInSubscriptionOrderWithArguments) {
  Notification<int> n;
  std::vector<int> calls;
  auto a = n.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
  auto b = n.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
  n.Raise(3);
  // The last digit names the handler and the rest is the argument times ten, so {31, 32} proves
  // both value and order.
  EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(NotificationTest, UnsubscribeStopsLaterDeliveries) {
  Notification<> n;
  int count = 0;
  auto s = n.Subscribe([&] { ++count; });
  n.Raise();
  s.Unsubscribe();
  n.Raise();
  EXPECT_EQ(count, 1);
  {
    auto scoped = n.Subscribe([&] { ++count; });
  }
  n.Raise();
  EXPECT_EQ(count, 1) << "a subscription ends with its token";
}

TEST(NotificationTest, ChangesDuringDeliveryDoNotAffectThatDelivery) {
  Notification<> n;
  std::vector<char> calls;
  // Declared before the handlers because the first one captures both by reference and changes them
  // during Raise.
  Subscription second, late;
  auto first = n.Subscribe([&] {
    calls.push_back('a');
    second.Unsubscribe();                               // removed during delivery: still called this time
    late = n.Subscribe([&] { calls.push_back('c'); });  // added: not called this time
  });
  second = n.Subscribe([&] { calls.push_back('b'); });

  n.Raise();
  EXPECT_EQ(calls, (std::vector<char>{'a', 'b'}));
  calls.clear();
  n.Raise();
  EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
}

TEST(NotificationTest, SubscriptionMayOutliveItsNotification) {
  Subscription s;
  {
    Notification<> n;
    s = n.Subscribe([] {});
  }
  s.Unsubscribe();  // must not touch the dead notification
  SUCCEED();
}

TEST(NotificationTest, MovedSubscriptionKeepsOneOwner) {
  Notification<> n;
  int count = 0;
  Subscription a = n.Subscribe([&] { ++count; });
  Subscription b = std::move(a);
  // The moved-from token owns nothing, so this must leave the handler now held by b in place.
  a.Unsubscribe();
  n.Raise();
  EXPECT_EQ(count, 1);
  // Overwriting b drops the subscription it held, so the next Raise adds nothing.
  b = Subscription();
  n.Raise();
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace engine
