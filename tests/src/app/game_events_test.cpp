/*
 * Plays the real level scene on a test host and compares the analytics events left in the
 * service's outbox with exact text. Consent and a frozen clock are set before a scene loads; a
 * test then arranges level data and stored progress, calls Launch, drives play and reads Sent.
 * Sent renders the whole outbox without emptying it, so an expectation lists what was recorded
 * since the test began, not since the last call. The export test needs no scene and hands made-up
 * outbox events straight to the line writer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../ui/LevelSceneFixture.h"
#include "app/AnalyticsService.h"
#include "app/ConsentService.h"
#include "app/InteractionsCounter.h"
#include "engine/store/StoreService.h"
#include "ui/BuyExtraCards.h"
#include "ui/FailScreen.h"
#include "ui/UIGoal.h"

namespace pourfall {
namespace {

// Milliseconds since the Unix epoch. The odd 123 ms shows up as .123 in the export test, so an
// export that cut times to whole seconds would fail there.
constexpr int64_t kClock = 1'766'534'400'123;  // 2025-12-24T00:00:00.123Z

// The real level scene, with analytics allowed and a clock that stands still.
class GameEventsTest : public testing::LevelSceneFixture {
 protected:
  void SetUp() override {
    LevelSceneFixture::SetUp();
    // Stored before Launch, because without this key nothing is recorded, not even game_started.
    host.engine().store().SetInt(ConsentService::kAnalyticsKey, 1);
    service().SetClock([] { return kClock; });
  }
  AnalyticsService& service() { return host.engine().Service<AnalyticsService>(); }
  GameManager& Launch() {
    host.engine().LoadSceneNow("MainLevel");
    host.Frames(1);
    return *GameManager::Instance;
  }
  // Each event as one line: its name, then key=value:type in the order sent.
  std::vector<std::string> Sent() {
    std::vector<std::string> lines;
    for (const engine::OutboxEvent& e : service().outbox().Events()) {
      // ordered_json keeps keys in the order they were written. Plain nlohmann::json sorts them,
      // which would hide a change in the order of the properties.
      nlohmann::ordered_json body = nlohmann::ordered_json::parse(e.properties);
      // Custom events share one kind and are told apart by name; the others go by their kind. A
      // custom Bombs_Exploded with Level_No 12 and Amount 2 becomes "Bombs_Exploded
      // Level_No=12:int32 Amount=2:int32".
      std::string line = body["kind"] == "custom" ? body["name"].get<std::string>() : body["kind"].get<std::string>();
      for (auto& [key, value] : body["properties"].items()) {
        // dump() keeps the JSON form, so text stays in quotes and a float of 40 reads 40.0. The
        // type comes from a separate map under the same key.
        line += " " + key + "=" + value.dump() + ":" + body["types"][key].get<std::string>();
      }
      lines.push_back(line);
      // Sent also asserts: each call checks that every event took its time from the service's
      // clock.
      EXPECT_EQ(e.timeMs, kClock);
    }
    return lines;
  }
};

TEST_F(GameEventsTest, AWonLevelSendsGameFinishedThenItsCountersInOrderAndTheWinScreenLater) {
  // Eleven finished levels make 12 the level being played, the number every message below must
  // carry.
  GameData::SetLevelsFinished(11);
  assets.config.CurrencyForNormalTile = 40;
  level().Moves = 4;
  GameManager& m = Launch();
  // One collected bottle at 40 currency gives the score of 40.0.
  NormalTile::OnCollected.Raise(Bottle(color(0)));
  m.InteractionsCounter->RegisterBombExploded(nullptr);
  m.InteractionsCounter->RegisterBombExploded(nullptr);
  PlayMove();  // no goals: won, with 3 moves left
  const std::vector<std::string> atTheWin = {
      R"(game_started level_name="12":text)",
      R"(game_finished level_complete=true:bool score=40.0:float level_name="12":text)",
      "Useless_Clicks Level_No=12:int32 Amount=0:int32",
      "Bombs_Created Level_No=12:int32 Amount=0:int32",
      "Bombs_Exploded Level_No=12:int32 Amount=2:int32",
      "Moves_Remaining Level_No=12:int32 Amount=3:uint32",
  };
  EXPECT_EQ(Sent(), atTheWin);
  EXPECT_EQ(GameData::LevelsFinished(), 12) << "stored before the messages, which still name level 12";

  // Half a second past the delay, so the win screen has come up; the check above already showed
  // that its event doesn't go out with the win.
  host.Seconds(assets.config.DelayAfterWin + 0.5);
  std::vector<std::string> later = atTheWin;
  later.push_back("Win_Screen_Appeared Level_No=12:int32");
  EXPECT_EQ(Sent(), later);
}

TEST_F(GameEventsTest, ALossScoresTheFractionOfGoalUnitsStillOpen) {
  // The goals ask for 10 + 5 = 15 units. Lowering them by 8 and 4 leaves 2 + 1 = 3 open, and 3 /
  // 15 is the 0.2 expected as the score.
  level().RequiredColors = {Forced(10, color(0)), Forced(5, color(1))};
  GameManager& m = Launch();
  ASSERT_EQ(canvas().uiGoals().size(), 2u);
  for (int i = 0; i < 8; ++i) canvas().uiGoals()[0]->LowerRemainingCount();
  for (int i = 0; i < 4; ++i) canvas().uiGoals()[1]->LowerRemainingCount();
  // PlayMove then spends the last move with goals still open, which ends the level.
  m.SetRemainingMoves(1);
  PlayMove();  // no currency for extra moves: lost
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        R"(game_started level_name="1":text)",
                        R"(game_finished level_complete=false:bool score=0.2:float level_name="1":text)"}));
}

TEST_F(GameEventsTest, ARestartAfterEarningSevenSendsItsScoreBeforeTheReload) {
  assets.config.CurrencyForNormalTile = 7;
  Launch();
  NormalTile::OnCollected.Raise(Bottle(color(0)));
  GameManager::Instance->RestartLevel();
  // Read before another frame runs, so the score must have been recorded inside RestartLevel
  // itself. The reload only shows after the frames below.
  EXPECT_EQ(Sent().back(), R"(game_finished level_complete=false:bool score=7.0:float level_name="1":text)");
  host.Frames(2);
  EXPECT_EQ(Sent().back(), R"(game_started level_name="1":text)") << "the new attempt";
}

TEST_F(GameEventsTest, BuyExtraEventsFollowOnlyTheBuyExtraPanel) {
  level().RequiredColors = {Forced(5, color(0))};
  // Exactly the price, the least that affords the purchase made on the fail screen.
  GameData::SetTotalPlayerCurrency(static_cast<int>(assets.config.BuyExtraMovesPrice));
  GameManager& m = Launch();
  m.SetRemainingMoves(1);
  PlayMove();
  ASSERT_NE(host.engine().FindObjectOfType<FailScreen>(), nullptr);
  host.engine().FindObjectOfType<FailScreen>()->BuyExtraPressed();
  // The single event is game_started, so running out of moves has not sent game_finished while the
  // player can still buy more.
  EXPECT_EQ(Sent().size(), 1u) << "a purchase on the fail screen sends nothing";

  // The notifications are raised by hand, without a panel, since the events depend on them alone.
  BuyExtraCards::OnSpawned.Raise();
  BuyExtraCards::OnBuySucceeded.Raise();
  BuyExtraCards::OnRetryPressed.Raise();
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{R"(game_started level_name="1":text)", "Buy_Extra_Appeared Level_No=1:int32",
                                      "Buy_Extra_Purchased Level_No=1:int32", "Buy_Extra_Retried Level_No=1:int32"}));
}

TEST_F(GameEventsTest, NothingIsRecordedWithoutTheAnalyticsConsent) {
  for (bool declined : {true, false}) {
    if (declined) {
      host.engine().store().SetInt(ConsentService::kAnalyticsKey, 0);
    } else {
      // A missing key must count as a refusal, just like a stored 0.
      host.engine().store().DeleteKey(ConsentService::kAnalyticsKey);
    }
    Launch();
    PlayMove();  // won
    // Both passes share one outbox, so the second zero also covers the first pass.
    EXPECT_EQ(Sent().size(), 0u) << (declined ? "declined" : "never asked");
  }
}

// A readable body is merged in after seq, time and session. One that isn't JSON becomes kind
// "unreadable" and keeps the event's own name, so the line isn't lost. An empty object adds
// nothing, so "bare" doesn't appear. The second event is 1500 ms on: 00.123 becomes 01.623.
TEST(AnalyticsExportTest, OneJsonObjectPerLineWithTimeSessionAndTheEvent) {
  std::vector<engine::OutboxEvent> events = {
      {1, kClock, 3, "game_started",
       R"({"kind":"game_started","properties":{"level_name":"1"},"types":{"level_name":"text"}})"},
      {2, kClock + 1500, 3, "odd", "not json"},
      {3, kClock + 2000, 3, "bare", "{}"},
  };
  EXPECT_EQ(
      AnalyticsJsonLines(events),
      R"({"seq":1,"time":"2025-12-24T00:00:00.123Z","session":3,"kind":"game_started","properties":{"level_name":"1"},"types":{"level_name":"text"}})"
      "\n"
      R"({"seq":2,"time":"2025-12-24T00:00:01.623Z","session":3,"kind":"unreadable","name":"odd"})"
      "\n"
      R"({"seq":3,"time":"2025-12-24T00:00:02.123Z","session":3})"
      "\n");
}

}  // namespace
}  // namespace pourfall
