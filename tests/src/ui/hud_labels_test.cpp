/*
 * Checks that the moves, currency and level labels show the game's state as text and colour. Where
 * a scene is needed, a test starts a level through the fixture, looks the label up by type,
 * changes the state by a move, an event or a GameData write, and reads the text mesh. StartLevel
 * has to come before Label, which dereferences what it finds in the running scene.
 */
#include <gtest/gtest.h>

#include "LevelSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "ui/FailScreen.h"
#include "ui/UI_CurrencyDisplayer.h"
#include "ui/UI_LevelDisplayer.h"
#include "ui/UI_MovesDisplayer.h"

namespace pourfall {
namespace {

class HudLabelsTest : public testing::LevelSceneFixture {
 protected:
  template <class T>
  T& Label() {
    return *host.engine().FindObjectOfType<T>();
  }
};

TEST_F(HudLabelsTest, MovesLabelTurnsFewLeftColourAtThreeAndBackAfterBuyingFive) {
  level().RequiredColors = {Forced(9, color(0))};
  // Four is one above whatIsFew, so the first move already reaches the limit: 4 keeps normalColor,
  // 3 takes fewLeftColor.
  level().Moves = 4;
  GameData::SetTotalPlayerCurrency(150);
  GameManager& m = StartLevel();
  auto& moves = Label<UI_MovesDisplayer>();
  EXPECT_EQ(moves.whatIsFew, 3);
  EXPECT_EQ(moves.textMesh->text, "4");
  EXPECT_EQ(moves.textMesh->color, moves.normalColor);

  PlayMove();
  EXPECT_EQ(moves.textMesh->text, "3");
  EXPECT_EQ(moves.textMesh->color, moves.fewLeftColor);
  m.SetRemainingMoves(1);
  PlayMove();
  EXPECT_EQ(moves.textMesh->text, "0");
  EXPECT_EQ(moves.textMesh->color, moves.fewLeftColor);

  host.engine().FindObjectOfType<FailScreen>()->BuyExtraPressed();
  EXPECT_EQ(moves.textMesh->text, "5");
  EXPECT_EQ(moves.textMesh->color, moves.normalColor);
}

TEST_F(HudLabelsTest, NewMovesLabelDefaultsToRedAndWhite) {
  UI_MovesDisplayer fresh;
  EXPECT_EQ(fresh.fewLeftColor, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(fresh.normalColor, (engine::Color{1, 1, 1, 1}));
}

TEST_F(HudLabelsTest, CurrencyLabelFollowsEveryWriteInTheSameFrame) {
  GameData::SetTotalPlayerCurrency(12);
  level().RequiredColors = {Forced(9, color(0))};
  StartLevel();
  auto& currency = Label<UI_CurrencyDisplayer>();
  EXPECT_EQ(currency.textMesh->text, "12");
  // Raised directly, with no frame run before the next check, so the label must update inside the
  // event: 12 becomes 13.
  NormalTile::OnCollected.Raise(Bottle(color(0)));
  EXPECT_EQ(currency.textMesh->text, "13");
  EXPECT_FALSE(host.log().Contains(engine::LogLevel::Error, "No text mesh"));
}

TEST_F(HudLabelsTest, CurrencyLabelWithoutTextLogsOneError) {
  StartLevel();
  host.Create("Wallet")->AddComponent<UI_CurrencyDisplayer>();
  host.Frames(1);
  EXPECT_TRUE(host.log().Contains(engine::LogLevel::Error, "No text mesh assigned on Wallet"));
  GameData::SetTotalPlayerCurrency(3);
  // Counted after a currency write, so a label without text must not log again when the value
  // changes.
  EXPECT_EQ(host.log().Count(engine::LogLevel::Error), 1);
}

TEST_F(HudLabelsTest, LevelLabelShowsThePrefixAndNumber) {
  StartLevel();
  EXPECT_EQ(Label<UI_LevelDisplayer>().textMesh->text, "Level 1");
}

}  // namespace
}  // namespace pourfall
