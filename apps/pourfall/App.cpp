#include "App.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "app/InputScript.h"
#include "app/PlaySession.h"
#include "app/RecordingTail.h"
#include "app/Scenes.h"
#include "app/StateDump.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/store/DataDir.h"
#include "engine/store/SqliteStore.h"
#include "level/GameData.h"
#include "level/assets/AssetLoader.h"

namespace pourfall {
namespace {

constexpr double kLongestFrame = 0.25;  // seconds; a stall must not jump the game ahead
constexpr double kTargetFrame = 1.0 / 60.0;

std::filesystem::path AssetsDir(const Options& o) {
  return o.assetsDir.empty() ? std::filesystem::path(POURFALL_ASSETS_DIR) : std::filesystem::path(o.assetsDir);
}

// Where a level file stands in the play order, zero-based: the progress that plays it.
std::optional<int> PlayOrderPosition(const LevelsData& levels, const std::string& id) {
  int position = 0;
  for (const auto* list : {&levels.initialLevels, &levels.mainRotation}) {
    for (const LevelData* level : *list) {
      if (level && level->id == id) return position;
      ++position;
    }
  }
  return std::nullopt;
}

// SDL falls back to video drivers that draw nowhere when there is no display;
// a window there would run unseen until killed. Asked before any window exists.
std::optional<std::string> DriverThatDrawsNowhere() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("none");
  const char* name = SDL_GetCurrentVideoDriver();
  std::string driver = name ? name : "none";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (driver == "offscreen" || driver == "dummy" || driver == "none") return driver;
  return std::nullopt;
}

}  // namespace

int RunGame(const Options& o) {
  std::filesystem::path assets = AssetsDir(o);
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec)) {
    std::fprintf(stderr, "pourfall: %s: assets folder not found\n", assets.string().c_str());
    return kExitAssets;
  }
  RegisterTemplates();
  LoadResult loaded = LoadAssets(assets);
  for (const std::string& error : loaded.errors) std::fprintf(stderr, "pourfall: %s\n", error.c_str());
  if (!loaded.ok()) return kExitAssets;
  if (o.checkAssets) {
    std::printf("assets in %s: no problems\n", assets.string().c_str());
    return kExitOk;
  }
  if (!o.headless) {
    if (std::optional<std::string> driver = DriverThatDrawsNowhere()) {
      std::fprintf(stderr, "pourfall: no display to open a window on (video driver: %s); run with --headless\n", driver->c_str());
      return kExitNoDisplay;
    }
  }
  std::optional<int> level = o.level;
  if (!o.levelId.empty()) {
    std::optional<int> position = PlayOrderPosition(loaded.assets.levels, o.levelId);
    if (!position) {
      std::fprintf(stderr, "pourfall: --level-id \"%s\": no such level in the play order of levels.json\n", o.levelId.c_str());
      return kExitUsage;
    }
    level = *position + 1;
  }
  std::string error;
  for (const std::string* file : o.outputs()) {
    if (!file->empty() && !engine::CanWriteFile(*file, error)) {
      std::fprintf(stderr, "pourfall: %s\n", error.c_str());
      return kExitOutput;
    }
  }
  std::optional<std::vector<TimedTap>> script;
  if (!o.inputFile.empty()) {
    InputScriptResult read = LoadInputScript(o.inputFile);
    if (!read.error.empty()) {
      std::fprintf(stderr, "pourfall: %s\n", read.error.c_str());
      return kExitUsage;
    }
    script = std::move(read.taps);
  }

  engine::EngineOptions engineOptions;
  engineOptions.seed = o.seedGiven ? o.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
  engineOptions.screenWidth = o.width;
  engineOptions.screenHeight = o.height;
  engine::Engine game(engineOptions);
  engine::Log::Info("seed " + std::to_string(engineOptions.seed));

  if (!o.dataDir.empty()) {
    game.SetStore(std::make_unique<engine::SqliteStore>(engine::StorePath(o.dataDir)));
  } else if (o.autoplay || script) {
    // The bot's and a replay's winnings are not the player's.
    engine::Log::Info("bot and replay runs keep player data in memory; --data-dir keeps it");
    game.SetStore(std::make_unique<engine::MemoryStore>());
  } else {
    game.SetStore(std::make_unique<engine::SqliteStore>(engine::StorePath(engine::DefaultDataDir())));
  }
  for (const auto& [key, value] : o.sets) game.store().SetInt(key, value);
  if (level) GameData::SetProgressOverride(*level - 1);

  // Headless runs keep a silent mixer that still knows what plays.
  engine::AudioOptions audioOptions;
  audioOptions.useDevice = !o.headless;
  audioOptions.recordTo = o.recordAudioFile;
  engine::AudioSystem audio(audioOptions);
  if (!audio.recordingError().empty()) {
    std::fprintf(stderr, "pourfall: %s\n", audio.recordingError().c_str());
    return 1;
  }
  engine::AudioSystem::Install(&audio);
  audio.AttachTo(game);

  // Headless runs draw only when a screenshot is wanted, and then offscreen.
  std::unique_ptr<engine::RenderTarget> target;
  if (!o.headless) {
    engine::RenderTarget::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    target = engine::RenderTarget::CreateWindow(w);
    if (!target) {
      std::fprintf(stderr, "pourfall: no window could be opened; run with --headless\n");
      return kExitNoDisplay;
    }
    game.SetScreenSize(target->width(), target->height());
    engine::Log::Info("drawing with " + target->driverName());
  } else if (!o.screenshot.empty()) {
    target = engine::RenderTarget::CreateOffscreen(o.width, o.height);
    if (!target) return kExitNoDisplay;
  }

  if (o.demo) {
    game.RegisterScene("Demo", BuildDemoScene);
    game.LoadSceneNow("Demo");
  } else {
    RegisterScenes(game, loaded.assets);
    game.LoadSceneNow("Start");
  }

  std::unique_ptr<PlaySession> session;
  if (!o.demo) {
    PlaySessionOptions s;
    s.autoplay = o.autoplay;
    s.attempts = o.attempts.value_or(1);
    s.summary = o.attempts.has_value();
    s.seed = engineOptions.seed;
    s.level = level;
    s.script = std::move(script);
    s.record = !o.recordFile.empty();
    session = std::make_unique<PlaySession>(game, std::move(s), [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
  }

  long frame = 0;
  bool outputFailed = false;
  // The bot and scripts play headless runs to the end of their attempts.
  bool playedToTheEnd = o.headless && session && session->drivesTheRun();
  long lastFrame = o.frames ? *o.frames : (o.headless && !playedToTheEnd ? 1 : -1);
  bool drawEveryFrame = !o.headless;
  engine::RenderWorld& world = game.Service<engine::RenderWorld>();
  game.AddRenderHook([&] {
    if (target && (drawEveryFrame || frame + 1 == lastFrame)) world.DrawFrame(*target);
  });

  Uint64 previous = SDL_GetPerformanceCounter();
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = lastFrame != 0;
  // A replay whose board never settles would otherwise run for ever.
  std::optional<long> replayCap;
  if (!o.inputFile.empty() && !o.frames) replayCap = o.replayFrameCap;
  bool replayCut = false;
  while (running) {
    double dt = o.dt;
    if (!o.headless) {
      if (!engine::PumpSdlEvents(game, *target)) break;
      Uint64 now = SDL_GetPerformanceCounter();
      dt = std::min(kLongestFrame, static_cast<double>(now - previous) / ticksPerSecond);
      previous = now;
    }
    if (session) session->BeforeFrame(dt);
    game.RunFrame(dt);
    ++frame;
    // A replayed script given a frame budget plays it out, to see what follows the end.
    bool budgetRules = o.frames.has_value() && !o.autoplay;
    if (session && !session->AfterFrame() && !budgetRules) running = false;
    if (!o.headless) {
      if (!o.screenshot.empty() && frame == lastFrame && !target->SavePng(o.screenshot)) outputFailed = true;
      target->Present();
      if (game.input().keyDown(engine::keys::kEscape)) running = false;
      // Without vsync, don't spin faster than the frame target.
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - previous) / ticksPerSecond;
      if (spent < kTargetFrame) SDL_Delay(static_cast<Uint32>((kTargetFrame - spent) * 1000));
    }
    if (lastFrame >= 0 && frame >= lastFrame) running = false;
    if (running && replayCap && frame >= *replayCap) {
      replayCut = true;
      running = false;
    }
  }
  if (replayCut) {
    std::fprintf(stderr, "pourfall: the replay had not ended after %ld frames, so it was stopped; --frames N plays it longer\n",
                 *replayCap);
  }

  if (session) session->EndRun();
  if (audio.recording() && playedToTheEnd) PlayOutResultSound(game, audio, o.dt);
  if (audio.recording() && !audio.FinishRecording()) {
    std::fprintf(stderr, "pourfall: %s\n", audio.recordingError().c_str());
    return kExitOutput;
  }
  if (outputFailed) return kExitOutput;

  if (o.headless && target && !o.screenshot.empty()) {
    // A run of unknown length draws its last frame now.
    if (lastFrame < 0 || frame < lastFrame) world.DrawFrame(*target);
    if (!target->SavePng(o.screenshot)) return kExitOutput;
  }
  if (session && !o.recordFile.empty() && !SaveInputScript(o.recordFile, session->recorded(), error)) {
    std::fprintf(stderr, "pourfall: %s\n", error.c_str());
    return kExitOutput;
  }
  if (!o.dumpFile.empty() && !WriteStateDump(o.dumpFile, DumpState(PlaySession::currencyEarned()), error)) {
    std::fprintf(stderr, "pourfall: %s\n", error.c_str());
    return kExitOutput;
  }
  return replayCut ? kExitReplayCut : kExitOk;
}

}  // namespace pourfall
