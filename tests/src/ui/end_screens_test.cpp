/*
 * Checks what the player meets when a level ends: the paid offer of more moves, the lose card with
 * its dim, the win screen and the extra cards panel. Most tests set goals and currency before the
 * level starts, end it by raising the events of a pour, and then search the engine for the screen
 * that should have come. Currency picks the branch: with the full price in hand the fail screen
 * makes its offer, with less the level is lost and the card follows after the configured delay. An
 * engine::Ref taken beforehand turns false when its object is gone, which is how a closed panel or
 * a reloaded level scene is recognised.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneFixture.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "ui/BuyExtraCards.h"
#include "ui/FailScreen.h"
#include "ui/InterfaceTemplates.h"
#include "ui/LoseScreen.h"
#include "ui/UIGoal.h"
#include "ui/WinScreen.h"

namespace pourfall {
namespace {

class EndScreensTest : public testing::LevelSceneFixture {
 protected:
  template <class T>
  T* Find() {
    // Null when the scene holds no such object, which the tests use to show that a screen never
    // came or has gone.
    return host.engine().FindObjectOfType<T>();
  }
  // Spends the last move with goals still open.
  void RunOutOfMoves(GameManager& m) {
    // Set to 1 and not 0, because PlayMove spends a move itself before the decision is taken.
    m.SetRemainingMoves(1);
    PlayMove();
  }
};

TEST_F(EndScreensTest, CurrencyExactlyThePriceShowsTheOfferAndBuyingRemovesTheScreen) {
  level().RequiredColors = {Forced(5, color(0))};
  assets.config.BuyExtraMovesAmount = 7;
  // Exactly the price, so the comparison has to accept equality. The next test takes the other
  // side of the edge with 149.
  GameData::SetTotalPlayerCurrency(150);
  GameManager& m = StartLevel();
  RunOutOfMoves(m);
  FailScreen* screen = Find<FailScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->buyExtraVersion.size(), 1u);
  EXPECT_TRUE(screen->buyExtraVersion[0]->activeSelf());
  EXPECT_EQ(screen->priceTextMesh->text, "150");
  std::vector<std::string> shown;
  for (auto* label : screen->object().GetComponentsInChildren<engine::TextLabel>()) shown.push_back(label->text);
  EXPECT_THAT(shown, ::testing::Contains("+7 Moves")) << "what the price buys";

  int bought = 0;
  auto sub = FailScreen::OnBuySucceeded.Subscribe([&] { ++bought; });
  screen->BuyExtraPressed();
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 0);
  // The last move was spent, so what is left after buying is 0 + 7.
  EXPECT_EQ(m.RemainingMoves(), 7u);
  host.Frames(1);
  EXPECT_EQ(Find<FailScreen>(), nullptr) << "the screen removed itself";
  EXPECT_EQ(m.failScreenInstance(), nullptr);
}

TEST_F(EndScreensTest, CurrencyOneBelowThePriceShowsWhatWasLeftAndTryAgainReloadsTheSameLevel) {
  level().RequiredColors = {Forced(5, color(0)), Forced(1, color(1))};
  GameData::SetTotalPlayerCurrency(149);
  GameManager& m = StartLevel();
  engine::Ref<GameManager> old(&m);
  NormalTile::OnCollected.Raise(Bottle(color(1)));  // the second goal is met
  GameData::SetTotalPlayerCurrency(149);            // whatever the bottle paid
  RunOutOfMoves(m);
  EXPECT_EQ(Find<FailScreen>(), nullptr) << "no offer the player cannot pay for";
  EXPECT_EQ(m.State, Enums::GameState::Failed);
  host.Seconds(assets.config.DelayAfterLose + 0.1);
  LoseScreen* card = Find<LoseScreen>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleTextMesh->text, "Out of moves");
  std::vector<UIGoal*> left = card->goalsRow->GetComponentsInChildren<UIGoal>();
  // The level asked for 5 red and 1 green. The green bottle closed its goal, and PlayMove collects
  // no tile, so red is left at its full 5.
  ASSERT_EQ(left.size(), 1u) << "only the goal still open";
  EXPECT_EQ(left[0]->RequiredData, color(0));
  EXPECT_EQ(left[0]->textMesh->text, "5");
  EXPECT_EQ(left[0]->objectPoint->children().size(), 1u) << "with its icon";

  host.Seconds(5);
  EXPECT_TRUE(old) << "the card waits for the player";
  card->TryAgainPressed();
  host.Seconds(0.6);
  EXPECT_FALSE(old) << "the level scene was loaded again";
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(GameManager::Instance->Level->id, "001");
}

TEST_F(EndScreensTest, ALostLevelDimsTheScreenOverTheWaitAndTheCardTakesTheDimOver) {
  // The fixture's scene has no lose effect of its own. The hook has to be set before StartLevel,
  // which builds the scene and calls it.
  addToScene = [](engine::Engine& e) { e.Instantiate(*engine::Templates::Find(kLoseEffectTemplate)); };
  level().RequiredColors = {Forced(5, color(0))};
  GameData::SetTotalPlayerCurrency(0);
  GameManager& m = StartLevel();
  const float wait = assets.config.DelayAfterLose;
  // The waits below add up to wait / 2, then wait / 2 - 0.05, then 0.15, which ends 0.1 s past the
  // delay. A very short delay would leave no room to look at the dim on its way.
  ASSERT_GT(wait, 0.2f);
  RunOutOfMoves(m);
  host.Frames(1);
  // Found by name, since other canvases have the same class. It searches afresh on each call, so
  // the last check does not touch a veil that may be destroyed.
  auto findVeil = [&]() -> engine::Object* {
    for (auto* c : host.engine().FindObjectsOfType<engine::Canvas>()) {
      if (c->object().name == kLoseVeilTemplate) return &c->object();
    }
    return nullptr;
  };
  engine::Object* veil = findVeil();
  ASSERT_NE(veil, nullptr) << "losing spawned it";
  float before = veil->alpha;
  host.Seconds(wait / 2);
  EXPECT_GT(veil->alpha, before);
  EXPECT_LT(veil->alpha, 1);
  host.Seconds(wait / 2 - 0.05);
  EXPECT_GT(veil->alpha, 0.9f) << "at the card's dim when the card comes";
  host.Seconds(0.15);
  EXPECT_NE(Find<LoseScreen>(), nullptr);
  EXPECT_EQ(findVeil(), nullptr) << "one dim under the card, not two";
}

TEST_F(EndScreensTest, OfferPartsHideWhenThePlayerCannotPay) {
  GameData::SetTotalPlayerCurrency(149);
  GameManager& m = StartLevel();
  // Made by hand, because the game itself brings up no fail screen for a player with 149.
  engine::Object* o = host.engine().Instantiate(*engine::Templates::Find("FailScreen"), {0, 0, 0});
  auto* screen = o->GetComponent<FailScreen>();
  screen->Initialize(&m);
  EXPECT_FALSE(screen->buyExtraVersion[0]->activeSelf());
}

TEST_F(EndScreensTest, RetryFromTheFailScreenReloadsTheSameLevelWithTheCurrencyKept) {
  level().RequiredColors = {Forced(5, color(0))};
  GameData::SetTotalPlayerCurrency(200);
  GameManager& m = StartLevel();
  engine::Ref<GameManager> old(&m);
  RunOutOfMoves(m);
  int lost = 0;
  // Subscribed after the moves ran out, so it counts only a loss announced by the retry itself.
  auto sub = GameManager::OnGameLost.Subscribe([&] { ++lost; });
  // Time is stopped first so that the retry has something to undo. The scale is read back before
  // any frame runs, so TryAgainPressed restores it directly and not through the reload.
  engine::GameTime().SetTimeScale(0);
  Find<FailScreen>()->TryAgainPressed();
  EXPECT_EQ(engine::GameTime().timeScale(), 1.0f);
  host.Frames(2);
  EXPECT_FALSE(old) << "the level scene was loaded again";
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(GameManager::Instance->Level->id, "001");
  // 200 would have covered the price, so the offer was open, and leaving it by retry must cost
  // nothing.
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 200);
  EXPECT_EQ(lost, 0);
}

TEST_F(EndScreensTest, WinScreenShowsTheCurrencyEarnedAndLeadsToTheNextLevel) {
  // A goal of zero is met from the start, so the first check after a pour wins the level.
  level().RequiredColors = {Forced(0, color(0))};
  for (int earned : {0, 37}) {
    SCOPED_TRACE(earned);
    // Winning moves the player on to the next level, so the second round has to be put back to the
    // first one.
    GameData::OverwriteLevelsFinished(0);
    StartLevel();
    for (int i = 0; i < earned; ++i) CurrencyRewardsManager::Instance->NormalTileReward();
    int spawned = 0;
    auto sub = WinScreen::OnSpawned.Subscribe([&] { ++spawned; });
    // Raised without OnCollectionStarted, unlike in PlayMove, so no move is spent and the screen
    // can report all three.
    CollectionHandler::OnCollectionFinished.Raise();
    ASSERT_EQ(GameManager::Instance->State, Enums::GameState::Won);
    host.Seconds(assets.config.DelayAfterWin + 0.1);
    WinScreen* screen = Find<WinScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(screen->currencyTextMesh->text, std::to_string(earned) + " Gems Earned");
    EXPECT_EQ(screen->bubblesRemainingTextMesh->text, "3 moves to spare") << "the level's moves, none spent";

    screen->TryAgainPressed();
    host.Frames(2);
    EXPECT_EQ(GameManager::Instance->Level->id, "002") << "the second button also plays the next level";
  }
}

TEST(WinScreenText, SaysHowManyMovesWereLeft) {
  // Zero and one have wording of their own; 3 and 12 share the plural.
  const struct {
    uint32_t moves;
    const char* text;
  } cases[] = {
      {0, "Won on the last move!"}, {1, "1 move to spare"}, {3, "3 moves to spare"}, {12, "12 moves to spare"}};
  for (const auto& c : cases) EXPECT_EQ(WinScreen::MovesToSpareText(c.moves), c.text) << c.moves;
}

TEST_F(EndScreensTest, BuyExtraPanelShowsItsOfferAndGoesAwayOnAPurchaseElsewhereOrAWin) {
  GameManager& m = StartLevel();
  const engine::Template* t = engine::Templates::Find(m.Prefabs().BuyExtraPrefab);
  ASSERT_NE(t, nullptr);
  int spawned = 0;
  auto sub = BuyExtraCards::OnSpawned.Subscribe([&] { ++spawned; });

  // Round 0 closes the panel by a purchase on the fail screen, round 1 by a won level. Each round
  // needs a new panel, as the last one is destroyed.
  for (int closer = 0; closer < 2; ++closer) {
    // Placed away from the origin, so the zero position checked below shows that the panel moved
    // itself.
    auto* panel = host.engine().Instantiate(*t, {3, 4, 0})->GetComponent<BuyExtraCards>();
    panel->Initialize(5, 150);
    EXPECT_EQ(panel->cardsAmountTextMesh->text, "+5");
    EXPECT_EQ(panel->priceTextMesh->text, "150");
    EXPECT_EQ(panel->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    host.Frames(1);
    engine::Ref<BuyExtraCards> ref(panel);
    if (closer == 0) {
      FailScreen::OnBuySucceeded.Raise();
    } else {
      GameManager::OnGameWon.Raise();
    }
    host.Frames(1);
    EXPECT_FALSE(ref);
  }
  EXPECT_EQ(spawned, 2);
}

TEST_F(EndScreensTest, BuyExtraPanelBuyAndRetryAnnounceThemselves) {
  GameManager& m = StartLevel();
  engine::Ref<GameManager> old(&m);
  const engine::Template* t = engine::Templates::Find(m.Prefabs().BuyExtraPrefab);
  int bought = 0, retried = 0;
  auto s1 = BuyExtraCards::OnBuySucceeded.Subscribe([&] { ++bought; });
  auto s2 = BuyExtraCards::OnRetryPressed.Subscribe([&] { ++retried; });
  auto* panel = host.engine().Instantiate(*t)->GetComponent<BuyExtraCards>();
  engine::Ref<BuyExtraCards> ref(panel);
  panel->BuyCardsPressed();
  host.Frames(1);
  EXPECT_EQ(bought, 1);
  EXPECT_FALSE(ref);

  // Buying removed the first panel, so the retry is pressed on a new one.
  host.engine().Instantiate(*t)->GetComponent<BuyExtraCards>()->TryAgainPressed();
  host.Frames(1);
  EXPECT_EQ(retried, 1);
  EXPECT_FALSE(old) << "retry reloads the level scene";
}

}  // namespace
}  // namespace pourfall
