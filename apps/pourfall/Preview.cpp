#include "Preview.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "Complain.h"
#include "ExitCodes.h"
#include "app/ForkedTrial.h"
#include "app/Lookahead.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"
#include "level/assets/GoalKinds.h"
#include "ui/InterfaceStyle.h"
#include "ui/Widgets.h"

namespace pourfall {
namespace {

// A phone screen at half size: the top bar's numbers stay readable.
constexpr int kTileWidth = 360;
constexpr int kTileHeight = 640;
constexpr engine::Vec2 kCaptionSize{680, 240};  // canvas units, in the middle of its screen
constexpr int kCaptionRows = 130;               // the middle rows of that screen go under the board
constexpr int kTileRows = kTileHeight + kCaptionRows;
constexpr size_t kTileBytes = size_t{kTileWidth} * kTileRows * 3;
constexpr int kColumns = 6;
constexpr int kGap = 12;              // pixels between tiles and around the sheet
constexpr uint8_t kSheetGrey = 0x1E;  // as the caption's ground
constexpr double kStep = 1.0 / 60;
// The opening drop-in is over well within this; a board still moving is drawn as it stands.
constexpr long kMostFrames = 60L * 20;

// "RequiredCameraPhotos" -> "camera photos".
std::string GoalWords(std::string_view key) {
  // The key must begin with this prefix, because remove_prefix checks nothing. The first capital
  // left gets no space before it, as words is still empty then.
  key.remove_prefix(std::string_view("Required").size());
  std::string words;
  for (char c : key) {
    if (c >= 'A' && c <= 'Z') {
      if (!words.empty()) words += ' ';
      words += static_cast<char>(c - 'A' + 'a');
    } else {
      words += c;
    }
  }
  return words;
}

// "22 moves" and the goals, as the level file states them.
std::string Caption(const LevelData& level) {
  std::string goals;
  auto add = [&goals](const std::string& goal) { goals += (goals.empty() ? "" : ", ") + goal; };
  if (level.RequiredAnyColor > 0) add(std::to_string(level.RequiredAnyColor) + " any colour");
  for (const RequiredColor& c : level.RequiredColors) {
    if (c.Amount == 0) continue;
    add(std::to_string(c.Amount) + " " +
        (c.Color.ForcedData && !c.Color.IsRandomData ? c.Color.ForcedData->id : "of a colour"));
  }
  for (const GoalKind& g : kGoalKinds) {
    if (level.*g.amount > 0) add(std::to_string(level.*g.amount) + " " + GoalWords(g.key));
  }
  return level.id + (level.DragToConnect ? "  (chains)" : "") + "\n" + std::to_string(level.Moves) + " moves\n" +
         (goals.empty() ? "no goals" : goals);
}

// The level at `position` of the play order, opened in this process and
// drawn: RGB, top row first; empty when it cannot be drawn.
std::string DrawOpening(const Options& o, const Assets& assets, int position, const LevelData& level) {
  engine::EngineOptions options;
  // Without a given seed the fixed 1 is used, so repeated runs start their levels from the same
  // seed.
  options.seed = o.seedGiven ? o.seed : 1;
  options.screenWidth = kTileWidth;
  options.screenHeight = kTileHeight;
  engine::Engine game(options);
  // Set before the scene is loaded, so that the override is in place when the level is chosen. The
  // position counts from zero here, while messages to the user print it plus one.
  GameData::SetProgressOverride(position);
  RegisterScenes(game, assets, {ConsentAnswer::Skip, false});
  game.LoadSceneNow("Start");
  MoveSettling settling;
  // At most 1200 frames, which is 20 seconds of game time at 1/60 second a step. Reaching the
  // limit is no failure: the board is drawn as it is.
  for (long frame = 0; frame < kMostFrames; ++frame) {
    game.RunFrame(kStep);
    // The instance is tested first, so settling is observed only once a game manager exists.
    if (GameManager::Instance && settling.Observe(game)) break;
  }
  std::unique_ptr<engine::RenderTarget> target = engine::RenderTarget::CreateOffscreen(kTileWidth, kTileHeight);
  if (!target) return {};
  std::vector<uint8_t> board, caption;
  int w = 0, h = 0;
  engine::RenderWorld& world = game.Service<engine::RenderWorld>();
  // The board has to be read back before the caption is built, as the caption's cover then fills
  // the same screen.
  world.DrawFrame(*target);
  if (!target->ReadRgb(board, w, h) || w != kTileWidth || h != kTileHeight) return {};

  // The caption on a screen of its own, so it hides nothing of the board; its middle rows go under the board.
  engine::Object* root = game.CreateObject("PreviewCaption");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(1000);
  root->AddComponent<engine::RectTransform>()->Stretch();
  UiRoundedRect(*root, "Cover", engine::Color::FromHex(0x1E1E1E), 0, {0.5f, 0.5f}, {0, 0}, {4000, 4000});
  UiRoundedRect(*root, "Band", style::kBar, 24, {0.5f, 0.5f}, {0, 0}, kCaptionSize);
  engine::TextLabel* text = UiText(*root, "Text", Caption(level), 38, true, style::kWhite, {0.5f, 0.5f}, {0, 0},
                                   kCaptionSize - engine::Vec2{40, 20});
  text->wrap = true;
  game.RunFrame(kStep);  // lays the caption out
  world.DrawFrame(*target);
  if (!target->ReadRgb(caption, w, h) || w != kTileWidth || h != kTileHeight) return {};
  std::string tile(board.begin(), board.end());
  // Skips (640 - 130) / 2 = 255 rows of 360 x 3 bytes, so the copy starts at byte 275400 and takes
  // the middle 130 rows. Appended to the 640 board rows they make the tile's 770.
  const auto middle = caption.begin() + static_cast<std::ptrdiff_t>(kTileHeight - kCaptionRows) / 2 * kTileWidth * 3;
  tile.append(middle, middle + static_cast<std::ptrdiff_t>(kCaptionRows) * kTileWidth * 3);
  return tile;
}

}  // namespace

std::string PreviewFile(const std::string& path) {
  std::error_code ec;
  // The error_code form does not throw; a path that does not exist counts as no folder and is
  // returned unchanged, as the name of the file to create.
  if (std::filesystem::is_directory(path, ec)) return (std::filesystem::path(path) / "previews.png").string();
  return path;
}

namespace {

// A tile is drawn in a copy of this process, so the level's scene dies with it.
std::vector<std::optional<std::string>> DrawTiles(const Options& o, const Assets& assets,
                                                  const std::vector<std::pair<int, const LevelData*>>& levels) {
  ForkedTrials limits{
      .parallel = std::max(1u, std::thread::hardware_concurrency()), .hangSeconds = 120, .maxAnswer = kTileBytes};
  return RunForkedTrials(levels.size(), limits, [&](size_t i) {
    const auto& [position, level] = levels[i];
    return level ? DrawOpening(o, assets, position, *level) : std::string();
  });
}

bool Drawn(const std::optional<std::string>& tile) { return tile && tile->size() == kTileBytes; }

void SayNotDrawn(const LevelData* level, int position) {
  std::fprintf(stderr, "pourfall: --preview: level %s (place %d) could not be drawn\n", level ? level->id.c_str() : "?",
               position + 1);
}

}  // namespace

int WritePreviews(const Options& o, const Assets& assets, std::optional<int> place) {
  std::vector<std::pair<int, const LevelData*>> order;  // 0-based place, level
  for (const auto* list : {&assets.levels.initialLevels, &assets.levels.mainRotation}) {
    for (const LevelData* level : *list) order.emplace_back(static_cast<int>(order.size()), level);
  }
  if (order.empty()) {
    std::fprintf(stderr, "pourfall: --preview: levels.json plays no level\n");
    return kExitAssets;
  }
  if (!CanForkTrials()) {
    std::fprintf(stderr,
                 "pourfall: --preview draws each level in a process of its own, which this build cannot make\n");
    return kExitUsage;
  }
  const std::string file = PreviewFile(o.previewPath);

  if (place) {
    // The level the game would play at that place, as a run with the same option opens it.
    GameData::SetProgressOverride(*place - 1);
    const LevelData* level = assets.levels.GetLevelInfo();
    GameData::SetProgressOverride(std::nullopt);
    const std::optional<std::string> tile = DrawTiles(o, assets, {{*place - 1, level}}).front();
    if (!Drawn(tile)) {
      SayNotDrawn(level, *place - 1);
      return kExitOutput;
    }
    if (!engine::WritePng(file, std::vector<uint8_t>(tile->begin(), tile->end()), kTileWidth, kTileRows)) {
      std::fprintf(stderr, "pourfall: %s: the preview cannot be written\n", file.c_str());
      return kExitOutput;
    }
    std::printf("%s: level %s, %d x %d pixels\n", file.c_str(), level->id.c_str(), kTileWidth, kTileRows);
    return kExitOk;
  }

  const std::vector<std::optional<std::string>> tiles = DrawTiles(o, assets, order);
  const int columns = std::min<int>(kColumns, static_cast<int>(order.size()));
  const int rows = (static_cast<int>(order.size()) + columns - 1) / columns;
  const int width = kGap + columns * (kTileWidth + kGap), height = kGap + rows * (kTileRows + kGap);
  std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 3, kSheetGrey);
  int missing = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::optional<std::string>& tile = tiles[i];
    if (!Drawn(tile)) {
      SayNotDrawn(order[i].second, order[i].first);
      ++missing;
      continue;
    }
    const int left = kGap + static_cast<int>(i) % columns * (kTileWidth + kGap);
    const int top = kGap + static_cast<int>(i) / columns * (kTileRows + kGap);
    for (int y = 0; y < kTileRows; ++y) {
      std::copy_n(tile->data() + static_cast<size_t>(y) * kTileWidth * 3, kTileWidth * 3,
                  sheet.begin() + (static_cast<size_t>(top + y) * width + left) * 3);
    }
  }
  if (!engine::WritePng(file, sheet, width, height)) {
    Complain("pourfall", file + ": the preview sheet cannot be written");
    return kExitOutput;
  }
  std::printf("%s: %zu levels, %d x %d pixels\n", file.c_str(), order.size() - static_cast<size_t>(missing), width,
              height);
  return missing > 0 ? kExitOutput : kExitOk;
}

}  // namespace pourfall
