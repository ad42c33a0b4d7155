/*
 * Draws the app icons by playing a tiny scene for each: a new engine, a camera, a background and
 * three bottle tiles, run until they settle and then saved from an offscreen target. WriteIcons
 * goes through the icon table in order and turns the first failure into an exit code. Since every
 * icon has its own engine, nothing carries over from one to the next.
 */
#include "Icons.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "Complain.h"
#include "ExitCodes.h"
#include "board/NormalTile.h"
#include "effects/BackgroundTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "level/assets/Assets.h"

namespace pourfall {
namespace {

struct Icon {
  const char* file;
  int size;
  // Half the icon's height in cells: the three bottles span about 1.8 cells,
  // so 1.1 fills the square and 1.65 keeps them inside the safe circle.
  float halfView;
};

// The bottles take about 1.8 of 2.2 cells in height, or 82 %, in the first two icons, and 1.8 of
// 3.3, or 55 %, in the maskable one.
constexpr Icon kIcons[] = {
    {"icon-192.png", 192, 1.1f},
    {"icon-512.png", 512, 1.1f},
    {"icon-maskable-512.png", 512, 1.65f},
};

// Two bottles below and one above, as they stand on the board, each its own colour.
struct Placed {
  const char* color;
  float x, y;
  float fill;
};

// The colours are ids looked up in the assets; one that is missing there fails the icon.
constexpr Placed kBottles[] = {
    {"skyblue", 0, 0.45f, 0.8f},
    {"orange", -0.5f, -0.45f, 0.6f},
    {"green", 0.5f, -0.45f, 0.75f},
};

constexpr double kStep = 1.0 / 60;
// At 60 steps a second this is three seconds of game time, run without waiting for a clock.
constexpr int kSettleFrames = 180;  // the liquid rises to its fill and the glass stops wobbling

bool DrawIcon(const Icon& icon, const Assets& assets, const std::filesystem::path& file) {
  engine::EngineOptions options;
  // A fixed seed, so whatever the scene draws at random comes out the same on each run.
  options.seed = 1;
  options.screenWidth = icon.size;
  options.screenHeight = icon.size;
  engine::Engine game(options);

  engine::Object* cameraObject = game.CreateObject("Main Camera");
  cameraObject->transform.SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = icon.halfView;
  // Placed at depth 1, behind the bottles at 0 as seen from the camera at -10. An absent
  // background is skipped, while an absent bottle template fails the icon.
  if (const engine::Template* background = engine::Templates::Find(kBackgroundTemplates[0])) {
    game.Instantiate(*background, {0, 0, 1});
  }
  const engine::Template* bottle = engine::Templates::Find("NormalTile");
  if (!bottle) return false;
  for (const Placed& p : kBottles) {
    const TileData* color = assets.FindColor(p.color);
    if (!color) {
      std::fprintf(stderr, "pourfall: --icons: no colour \"%s\" in the assets\n", p.color);
      return false;
    }
    engine::Object* o = game.Instantiate(*bottle, {p.x, p.y, 0}, 0);
    auto* tile = o->GetComponent<NormalTile>();
    // Set before InitializeData, so the tile is already marked as display only when it receives
    // its colour.
    tile->wasSpawnedForDisplayOnly = true;
    tile->InitializeData(color, nullptr);
    tile->SetFillPercentage(p.fill);
  }
  for (int frame = 0; frame < kSettleFrames; ++frame) game.RunFrame(kStep);

  // The same size as the engine's screen above, so the picture keeps the square shape the camera
  // was set up for.
  std::unique_ptr<engine::RenderTarget> target = engine::RenderTarget::CreateOffscreen(icon.size, icon.size);
  if (!target) return false;
  game.Service<engine::RenderWorld>().DrawFrame(*target);
  return target->SavePng(file.string());
}

}  // namespace

int WriteIcons(const std::string& dir, const Assets& assets) {
  // This overload reports through `ec` instead of throwing. The value is not read; the check that
  // counts is whether each icon gets saved.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const Icon& icon : kIcons) {
    const std::filesystem::path file = std::filesystem::path(dir) / icon.file;
    if (!DrawIcon(icon, assets, file)) {
      Complain("pourfall", file.string() + ": the icon cannot be drawn or written");
      // Stops here, leaving the icons already written in the folder.
      return kExitOutput;
    }
    std::printf("%s: %d x %d pixels\n", file.string().c_str(), icon.size, icon.size);
  }
  return kExitOk;
}

}  // namespace pourfall
