/*
 * Plays every shipped level with the greedy bot on five screen shapes and measures tutorial text
 * boxes as they come up. The measuring sits in a callback on TutorialCanvas::OnSpawned, so it
 * happens while the bot and the engine take turns in the frame loop. Each level gets a new engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedLevelsSuite.h"
#include "app/AutoPlayer.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "level/assets/AssetLoader.h"
#include "tutorials/TutorialCanvas.h"
#include "ui/InterfaceStyle.h"

namespace pourfall {
namespace {

struct Screen {
  int width, height;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Every shipped level played by a new player (every tutorial unseen) on one
// screen shape: each tutorial canvas that comes up has its whole text box on
// the screen, below the top bar.
class TutorialLayout : public ShippedLevelsSuite<::testing::TestWithParam<Screen>> {
 protected:
};

TEST_P(TutorialLayout, EveryTextBoxOfEveryLevelIsWhollyOnTheScreenBelowTheTopBar) {
  ASSERT_TRUE(loaded->ok());
  static constexpr double kStep = 1.0 / 30.0;
  // 900 steps of a thirtieth of a second, 30 seconds of game time per level.
  static constexpr long kFrames = 30 * 30;  // long enough for the tutorials a level's first moves bring
  const Screen screen = GetParam();
  int checked = 0;
  for (int level = 1; level <= loaded->assets.levels.TotalLevelsCount(); ++level) {
    engine::EngineOptions options;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    // Only the layout is measured, so no frame needs drawing.
    options.framesDrawn = false;
    engine::Engine game(options);
    // Progress counts finished levels: 0 brings up level 1.
    GameData::SetProgressOverride(level - 1);
    RegisterScenes(game, loaded->assets);
    game.LoadSceneNow("Start");
    // Kept in a variable so that the subscription lasts through the frames below; as the later
    // local it goes before the engine does.
    auto shown = TutorialCanvas::OnSpawned.Subscribe([&] {
      TutorialCanvas* canvas = TutorialCanvas::Open().back();
      const engine::Rect box = engine::RectTransform::FrameOf(*canvas->textContainer).CanvasRect();
      const engine::Vec2 size = canvas->GetComponent<engine::Canvas>()->size();
      const std::string where = "level " + std::to_string(level) + ": \"" + canvas->textMesh->text + "\"";
      EXPECT_GE(box.min().x, 0) << where;
      EXPECT_LE(box.max().x, size.x) << where;
      EXPECT_GE(box.min().y, 0) << where;
      // y grows upward, so the top bar is taken off the canvas height.
      EXPECT_LE(box.max().y, size.y - style::kTopBarBottom) << where;
      ++checked;
    });
    AutoPlayer bot(AutoPlayStrategy::Greedy, 7);
    for (long frame = 0; frame < kFrames; ++frame) {
      bot.BeforeFrame(game);
      game.RunFrame(kStep);
    }
  }
  // The checks run only when a tutorial spawns; without this count, a game that showed none would
  // pass.
  EXPECT_GT(checked, 20) << "the tutorials of the shipped levels came up";
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialLayout,
                         ::testing::Values(Screen{720, 1280}, Screen{720, 1560}, Screen{720, 1680}, Screen{390, 844},
                                           Screen{320, 568}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           // Test names allow no spaces or punctuation; this gives names like
                           // 720x1280.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace pourfall
