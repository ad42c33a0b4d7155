/*
 * Presses bottles in a running level scene and checks when a tap is refused and what the refusal
 * sets off. Launch reloads the scene with a known row of bottles, Tap presses at a bottle's
 * position, and refusals are counted through a subscription made after loading. The first test
 * expects the animation, sound and haptic with no move spent; the second expects no refusal at
 * all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../ui/LevelSceneFixture.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Haptics.h"

namespace pourfall {
namespace {

using engine::HapticPattern;

// The real level scene, heard by a silent mixer and felt by the silent haptics.
class WrongTapTest : public testing::LevelSceneFixture {
 protected:
  void SetUp() override {
    LevelSceneFixture::SetUp();
    engine::AudioOptions options;
    options.useDevice = false;
    audio = &host.engine().AddService(std::make_unique<engine::AudioSystem>(options));
    GameData::SetHapticsSetting(true);
  }
  GameManager& Launch() {
    level().RequiredColors = {Forced(50, color(0))};
    host.engine().LoadSceneNow("MainLevel");
    host.Frames(1);
    GameManager& m = *GameManager::Instance;
    // red red blue GREEN blue green green: the fourth bottle stands alone of its colour.
    const int colours[] = {0, 0, 2, 1, 2, 1, 1};
    for (size_t i = 0; i < 7; ++i) Bottle(color(colours[i]), i)->SetFillPercentage(0.3f);
    return m;
  }
  // Hands out a reference, so a before-and-after comparison must copy the size before the tap.
  const std::vector<HapticPattern>& Felt() { return host.engine().Service<engine::Haptics>().silent()->played(); }
  void Tap(NormalTile* bottle) { host.PressAt(bottle->transform().position().xy()); }

  engine::AudioSystem* audio = nullptr;
};

TEST_F(WrongTapTest, ATapThatDoesNothingShakesTheBottleTicksAndSpendsNoMove) {
  const struct {
    const char* why;
    size_t bottle;
    void (*set)(GameManager&, NormalTile&);
  } cases[] = {
      {"alone of its colour", 3, [](GameManager&, NormalTile&) {}},
      {"full", 0, [](GameManager&, NormalTile& b) { b.SetFillPercentage(1); }},
      {"while a move resolves", 0,
       [](GameManager& m, NormalTile&) { m.InteractionsState = Enums::InteractionState::Locked; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    GameManager& m = Launch();
    NormalTile* bottle = m.Formation->NormalTiles().at(c.bottle);
    // Bottle 0 has a red neighbour and starts at 0.3, so its two cases are refused only because of
    // what is set here.
    c.set(m, *bottle);
    // The engine outlives each reload, so both counts carry over between cases and only their
    // growth is compared.
    const int heard = audio->StartedCount("useTileFail");
    const size_t felt = Felt().size();
    int refused = 0;
    // Another bottle's refusal adds 0.
    auto sub = NormalTile::OnTapRefused.Subscribe([&](NormalTile* t) { refused += t == bottle; });
    Tap(bottle);
    host.Frames(1);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(bottle->Animator->IsInState("Wrong"));
    EXPECT_EQ(m.RemainingMoves(), m.Level->Moves) << "no move spent";
    EXPECT_EQ(audio->StartedCount("useTileFail"), heard + 1);
    // Stops here if nothing was played, since back() needs a non-empty list.
    ASSERT_EQ(Felt().size(), felt + 1);
    EXPECT_EQ(Felt().back(), HapticPattern::Selection);
  }
}

TEST_F(WrongTapTest, NoShakeOnAPouringTapOrOnceTheLevelIsOver) {
  GameManager& m = Launch();
  int refused = 0;
  auto sub = NormalTile::OnTapRefused.Subscribe([&](NormalTile*) { ++refused; });
  Tap(m.Formation->NormalTiles().at(5));  // pours into the green beside it
  EXPECT_EQ(m.RemainingMoves(), m.Level->Moves - 1);
  m.ForceState(Enums::GameState::Won);
  host.Seconds(2);
  Tap(m.Formation->NormalTiles().at(0));
  // One count covers both taps.
  EXPECT_EQ(refused, 0);
}

}  // namespace
}  // namespace pourfall
