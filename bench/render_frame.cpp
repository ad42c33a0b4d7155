// One whole frame of a board-sized scene: a square board of bottles (9 or 30
// a side) drawn with the liquid and glass shaders and 20 labels, at
// 720 x 1280, on the offscreen software target and on an OpenGL window
// (skipped without a display). GameBoardOffscreen draws the game's own level
// scene instead (level 005 on a 9 or 30 a side board of bottles, settled, its
// background, panel and goals included), offscreen.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BottleBoard.h"
#include "effects/BottleMesh.h"
#include "effects/GlassShader.h"
#include "effects/LiquidShader.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "level/GameData.h"
#include "level/GameManager.h"

namespace {

using namespace engine;

// Fills an empty engine with a fixed scene: a camera, side x side bottles one unit apart, and a
// canvas of labels. Nothing in it is random, so two runs with the same side draw the same content.
void BuildScene(Engine& e, int side) {
  pourfall::RegisterLiquidShader();
  pourfall::RegisterGlassShader();
  Object* cam = e.CreateObject("camera");
  cam->transform.SetPosition({0, 0, -10});
  // Taken as half the view's height: side 9 gives 9, so at 720 x 1280 the view is about 10.1 units
  // wide for 9 columns.
  cam->AddComponent<Camera>()->orthographicSize = 0.9f * static_cast<float>(side + 1);  // the board fills the width

  auto glass = std::make_shared<Material>("Glass");
  // One above the liquid's 3001, so the glass is drawn over the liquid inside it. All bottles
  // share this one glass material.
  glass->SetFloat(Material::IdOf("_RenderQueue"), 3002);
  // Centres the board on the origin: side 9 gives 4 and columns -4 to 4, side 30 gives 14.5 and
  // columns -14.5 to 14.5.
  const float middle = static_cast<float>(side - 1) / 2;
  for (int i = 0; i < side * side; ++i) {
    Object* bottle = e.CreateObject("bottle");
    bottle->transform.SetPosition({static_cast<float>(i % side) - middle, static_cast<float>(i / side) - middle, 0});
    Object* liquid = e.CreateObject("liquid", bottle);
    liquid->AddComponent<MeshFilter>()->mesh = pourfall::BottleLiquidMesh();
    auto* r = liquid->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>("Liquid");
    m->SetColor(Material::IdOf("_Color"), Color::FromHex(0x56B4E9));
    m->SetFloat(Material::IdOf("_RenderQueue"), 3001);
    r->sharedMaterial = m;
    Vec2 c = pourfall::BottleLiquidMesh()->boundsCenter();
    // Spreads the fill over the board, from 0.1 in the first bottle to just under 0.9 in the last:
    // with side 9, bottle 40 gets about 0.495 and bottle 80 about 0.89.
    float level = 0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(side * side);
    r->material().SetVector(Material::IdOf("_FillAmount"), {c.x, c.y - 1 + level, 0, 0});
    // Cycles through seven tilts, -9 to 9 in steps of 3, so neighbours in a row differ.
    r->material().SetFloat(Material::IdOf("_WobbleX"), static_cast<float>(i % 7 - 3) * 3);
    Object* g = e.CreateObject("glass", bottle);
    g->AddComponent<MeshFilter>()->mesh = pourfall::BottleMesh();
    g->AddComponent<MeshRenderer>()->sharedMaterial = glass;
  }

  Object* canvas = e.CreateObject("canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>()->Stretch();
  for (int i = 0; i < 20; ++i) {
    auto* rt = CreateUiObject(e, "label", canvas);
    // Four columns by five rows hung from the top centre: x runs -255, -85, 85, 255 and y from -40
    // down to -280. Label 5 lands at (-85, -100).
    rt->AnchorAt({0.5f, 1}, {static_cast<float>(i % 4) * 170 - 255, -40.0f - 60.0f * static_cast<float>(i / 4)},
                 {160, 50});
    auto* label = rt->object().AddComponent<TextLabel>();
    label->text = std::string("Label ").append(std::to_string(i));
    label->fontSize = 32;
    label->bold = i % 2 == 0;
  }
}

// Shared by the offscreen and OpenGL runs. The caller keeps ownership of the target, which must
// outlive the call; the engine and its scene are rebuilt here and die on return.
void RunFrames(benchmark::State& state, RenderTarget& target, int side, bool present = true) {
  Engine e;
  BuildScene(e, side);
  auto& world = e.Service<RenderWorld>();
  e.RunFrame(1.0 / 60);
  world.DrawFrame(target);  // first frame rasterises the labels
  for (auto _ : state) {
    e.RunFrame(1.0 / 60);
    world.DrawFrame(target);
    // With present false, the timing stops at the end of DrawFrame and leaves out handing the
    // frame to the display.
    if (present) target.Present();
  }
  state.SetLabel(target.driverName());
}

void BM_FrameOffscreen(benchmark::State& state) {
  auto target = RenderTarget::CreateOffscreen(720, 1280);
  if (!target) return state.SkipWithError("no offscreen target");
  RunFrames(state, *target, static_cast<int>(state.range(0)));
}
// The argument is the board's side.
BENCHMARK(BM_FrameOffscreen)
    ->Arg(9)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GameBoardOffscreen(benchmark::State& state) {
  auto target = RenderTarget::CreateOffscreen(720, 1280);
  if (!target) return state.SkipWithError("no offscreen target");
  engine::Engine game({.seed = 1});
  pourfall::Assets& assets = bench::ShippedAssets();
  // The override picks the level that MainLevel opens, so it has to be set before the scene is
  // loaded.
  pourfall::GameData::SetProgressOverride(bench::PrepareBottleBoard(assets, static_cast<int>(state.range(0))));
  pourfall::RegisterScenes(game, assets);
  game.LoadSceneNow("MainLevel");
  // 600 frames are ten seconds of game time, spent outside the timed loop.
  for (int i = 0; i < 600; ++i) game.RunFrame(1.0 / 60);  // every bottle settles
  if (!pourfall::GameManager::Instance || !pourfall::GameManager::Instance->Formation) {
    // The override is static and would outlast this benchmark, so both ways out after setting it
    // clear it.
    pourfall::GameData::SetProgressOverride(std::nullopt);
    return state.SkipWithError("the level did not start");
  }
  auto& world = game.Service<RenderWorld>();
  world.DrawFrame(*target);
  for (auto _ : state) {
    game.RunFrame(1.0 / 60);
    world.DrawFrame(*target);
  }
  pourfall::GameData::SetProgressOverride(std::nullopt);
}
BENCHMARK(BM_GameBoardOffscreen)
    ->Arg(9)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FrameOpenGL(benchmark::State& state) {
  // SDL reads this hint when a renderer is created, so it must be set before the window is made.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  RenderTarget::WindowOptions w;
  // With vsync on, Present would wait for the display's refresh and the figure would show that
  // wait instead of the frame's cost.
  w.vsync = false;
  w.resizable = false;
  auto target = RenderTarget::CreateWindow(w);
  if (!target) return state.SkipWithError("no display");
  // A window of another size would draw a different number of pixels, and its times could not be
  // set against the offscreen ones.
  if (target->width() != 720 || target->height() != 1280) return state.SkipWithError("display too small for 720x1280");
  RunFrames(state, *target, static_cast<int>(state.range(0)), state.range(1) != 0);
}
// The board's side, then 1 to include presenting the frame to the display, 0 to leave it out.
BENCHMARK(BM_FrameOpenGL)
    ->Args({9, 1})
    ->Args({9, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

// Defines main, so it stays outside the unnamed namespace.
BENCHMARK_MAIN();
