#include "App.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "Icons.h"
#include "Preview.h"
#include "app/AnalyticsService.h"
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
#include "engine/platform/Haptics.h"
#include "engine/platform/RealClock.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/store/DataDir.h"
#include "engine/store/EventOutbox.h"
#include "engine/store/SqliteStore.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserHaptics.h"
#include "engine/platform/web/BrowserStorage.h"
#endif
#include "Complain.h"
#include "engine/store/StoreService.h"
#include "level/GameData.h"
#include "level/assets/AssetLoader.h"
#include "level/assets/LevelCheck.h"

namespace pourfall {
namespace {

constexpr double kLongestFrame = 0.25;  // seconds; a stall must not jump the game ahead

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

// What the run reads before the engine starts: the assets, the level to play
// and the replay script.
struct RunInputs {
  LoadResult loaded;
  std::optional<int> level;  // one-based position in the play order
  std::optional<std::vector<TimedTap>> script;
};

// How the frame loop ended.
struct LoopResult {
  long frames = 0;
  bool outputFailed = false;  // a window screenshot could not be written
  bool replayCut = false;     // a replay ran into its frame cap
};

// Steps that can end the run early give the exit code to end it with.
using Early = std::optional<int>;

Early LoadGameAssets(const Options& o, LoadResult& loaded) {
  std::filesystem::path assets = AssetsDir(o);
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec)) {
    Complain("pourfall", assets.string() + ": assets folder not found");
    return kExitAssets;
  }
  RegisterTemplates();
  loaded = LoadAssets(assets);
  for (const std::string& error : loaded.errors) Complain("pourfall", error);
  if (!loaded.ok()) return kExitAssets;
  if (!o.levelFile.empty()) {
    // Checked against the assets it will play with, by the loader's own rules.
    LevelFileResult file = LoadLevelFile(o.levelFile, loaded.assets);
    for (const std::string& error : file.errors) Complain("pourfall", error);
    if (!file.ok()) return kExitUsage;
    loaded.assets.allLevels.push_back(std::move(file.level));
  }
  if (o.checkAssets) {
    std::printf("assets in %s: no problems\n", Readable(assets.string()).c_str());
    if (!o.levelFile.empty()) std::printf("%s: ok\n", Readable(o.levelFile).c_str());
    return kExitOk;
  }
  return std::nullopt;
}

Early CheckDisplay(const Options& o) {
  if (o.headless) return std::nullopt;
  if (std::optional<std::string> driver = engine::DriverThatDrawsNowhere()) {
    std::fprintf(stderr, "pourfall: no display to open a window on (video driver: %s); run with --headless\n",
                 driver->c_str());
    return kExitNoDisplay;
  }
  return std::nullopt;
}

Early ResolveLevel(const Options& o, Assets& assets, std::optional<int>& level) {
  level = o.level;
  LevelsData& levels = assets.levels;
  if (!o.levelFile.empty()) {
    // The file's level is the only one of the run, so a win or a loss plays
    // it again. It plays at the place after the whole play order, as a level
    // of the main rotation: no first level's teaching or early tutorial.
    level = levels.TotalLevelsCount() + 1;
    levels.initialLevels.clear();
    levels.mainRotation = {assets.allLevels.back().get()};
    return std::nullopt;
  }
  if (o.levelId.empty()) return std::nullopt;
  std::optional<int> position = PlayOrderPosition(levels, o.levelId);
  if (!position) {
    Complain("pourfall", "--level-id " + Quote(o.levelId) + ": no such level in the play order of levels.json");
    return kExitUsage;
  }
  level = *position + 1;
  return std::nullopt;
}

Early CheckOutputsWritable(const Options& o) {
  std::string error;
  for (const std::string* file : o.outputs()) {
    if (!file->empty() && !engine::CanWriteFile(*file, error)) {
      Complain("pourfall", error);
      return kExitOutput;
    }
  }
  return std::nullopt;
}

Early ReadScript(const Options& o, std::optional<std::vector<TimedTap>>& script) {
  if (o.inputFile.empty()) return std::nullopt;
  InputScriptResult read = LoadInputScript(o.inputFile);
  if (!read.error.empty()) {
    Complain("pourfall", read.error);
    return kExitUsage;
  }
  script = std::move(read.taps);
  return std::nullopt;
}

// Everything checked before the engine starts, in the order a user would fix it.
Early PrepareRun(const Options& o, RunInputs& in) {
  if (Early e = LoadGameAssets(o, in.loaded)) return e;
  if (Early e = CheckDisplay(o)) return e;
  if (Early e = ResolveLevel(o, in.loaded.assets, in.level)) return e;
  if (Early e = CheckOutputsWritable(o)) return e;
  return ReadScript(o, in.script);
}

// The player's file, or none for a bot's or a replay's run without --data-dir.
std::optional<std::filesystem::path> StoreFile(const Options& o, bool scripted) {
  if (!o.dataDir.empty()) return engine::StorePath(o.dataDir);
  if (o.autoplay || scripted) return std::nullopt;
  return engine::StorePath(engine::DefaultDataDir());
}

// The player's saved values, or none: a level from outside the level set
// plays on this copy, so a shared or edited level never changes a save
// (progress, currency, tutorials seen, settings) nor adds to its statistics.
std::unique_ptr<engine::KeyValueStore> CopyOfPlayerData(const std::optional<std::filesystem::path>& file) {
  auto copy = std::make_unique<engine::MemoryStore>();
  std::unique_ptr<engine::KeyValueStore> player;
#ifdef __EMSCRIPTEN__
  if (file) player = engine::OpenBrowserStore();
#else
  std::error_code ec;
  // A folder never played in stays as it is.
  if (file && std::filesystem::is_regular_file(*file, ec)) player = std::make_unique<engine::SqliteStore>(*file);
#endif
  if (!player) return copy;
  for (const KeyInfo& key : GameData::Keys()) {
    if (player->HasKey(key.key)) copy->SetInt(key.key, player->GetInt(key.key));
  }
  return copy;
}

// The store, and beside it in the same file the analytics outbox.
void OpenStore(const Options& o, bool scripted, engine::Engine& game) {
  std::optional<std::filesystem::path> file = StoreFile(o, scripted);
  if (!o.levelFile.empty()) {
    engine::Log::Info("a level file plays on a copy of the player data, never saved");
    game.SetStore(CopyOfPlayerData(file));
    return;
  }
  if (!file) {
    // The bot's and a replay's winnings are not the player's.
    engine::Log::Info("bot and replay runs keep player data in memory; --data-dir keeps it");
    game.SetStore(std::make_unique<engine::MemoryStore>());
    return;
  }
#ifdef __EMSCRIPTEN__
  // A page has no folders to keep files in: the browser keeps the save, and
  // the statistics in a database of their own, each event with its exported
  // line so the page can export them.
  game.SetStore(engine::OpenBrowserStore());
  auto outbox = std::make_unique<engine::EventOutbox>("pourfall.analytics");
  outbox->SetExportLine([](const engine::OutboxEvent& e) { return AnalyticsJsonLines({e}); });
  game.Service<AnalyticsService>().UseOutbox(std::move(outbox));
#else
  game.SetStore(std::make_unique<engine::SqliteStore>(*file));
  game.Service<AnalyticsService>().UseOutbox(std::make_unique<engine::EventOutbox>(*file));
#endif
}

// Who answers the privacy question: the command line, else a player in a window.
ConsentAnswer Consent(const Options& o, bool scripted) {
  if (o.consent) return *o.consent;
  return o.headless || o.autoplay || scripted ? ConsentAnswer::Skip : ConsentAnswer::Ask;
}

// A rumble device in a window (the phone's vibration in a page) when there is
// one; headless, the silent record.
void SetUpHaptics(const Options& o, engine::Engine& game) {
  engine::Haptics& haptics = game.Service<engine::Haptics>();
  if (!o.headless) {
#ifdef __EMSCRIPTEN__
    std::unique_ptr<engine::HapticsBackend> device = engine::OpenBrowserHaptics();
#else
    std::unique_ptr<engine::HapticsBackend> device = engine::OpenSdlHaptics();
#endif
    if (device) haptics.UseBackend(std::move(device));
  }
  if (o.logHaptics) {
    haptics.SetListener([&game](engine::HapticPattern pattern) {
      std::printf("haptic %s t=%.3f\n", std::string(engine::HapticPatternName(pattern)).c_str(),
                  game.time().timeExact());
      std::fflush(stdout);
    });
  }
}

// --analytics-export: the outbox of the data folder as JSON Lines.
int ExportAnalytics(const Options& o) {
#ifdef __EMSCRIPTEN__
  (void)o;
  std::fprintf(stderr, "pourfall: --analytics-export: a page exports with Module.exportAnalytics()\n");
  return kExitUsage;
#else
  if (Early e = CheckOutputsWritable(o)) return *e;
  std::filesystem::path file =
      engine::StorePath(o.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(o.dataDir));
  std::string lines;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {  // a folder never played in has nothing to export, and stays as it is
    engine::SqliteStore store(file);        // checks the file first, as a run would
    engine::EventOutbox outbox(file);
    lines = AnalyticsJsonLines(outbox.Events());
  }
  std::string error;
  if (!engine::WriteWholeFile(o.analyticsExportFile, lines, error)) {
    Complain("pourfall", error);
    return kExitOutput;
  }
  return kExitOk;
#endif
}

// A window, or headless an offscreen target when a screenshot is wanted, or
// nothing. False when the one asked for cannot be made.
bool OpenTarget(const Options& o, engine::Engine& game, std::unique_ptr<engine::RenderTarget>& target) {
  if (!o.headless) {
    engine::RenderTarget::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
#ifdef __EMSCRIPTEN__
    // The page sizes its canvas to the window, and the drawing follows it.
    w.fitToDisplay = false;
#endif
    target = engine::RenderTarget::CreateWindow(w);
    if (!target) {
      std::fprintf(stderr, "pourfall: no window could be opened; run with --headless\n");
      return false;
    }
    game.SetScreenSize(target->width(), target->height());
    engine::Log::Info("drawing with " + target->driverName());
  } else if (!o.screenshot.empty()) {
    target = engine::RenderTarget::CreateOffscreen(o.width, o.height);
    if (!target) return false;
  }
  return true;
}

std::unique_ptr<PlaySession> StartSession(const Options& o, engine::Engine& game, RunInputs& in, uint64_t seed) {
  if (o.demo) return nullptr;
  PlaySessionOptions s;
  s.autoplay = o.autoplay;
  s.attempts = o.attempts.value_or(1);
  s.summary = o.attempts.has_value();
  s.seed = seed;
  s.level = in.level;
  s.script = std::move(in.script);
  s.record = !o.recordFile.empty();
  return std::make_unique<PlaySession>(game, std::move(s), [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
}

// The frame loop's state between frames: the loop itself is the caller's
// (RunGame's natively, the browser's in a page).
struct FrameLoop {
  LoopResult r;
  bool drawEveryFrame = false;
  int hook = -1;
  double previous = 0;
  bool running = false;
  // A replay whose board never settles would otherwise run for ever.
  std::optional<long> replayCap;
  // A replayed script given a frame budget plays it out, to see what follows the end.
  bool budgetRules = false;
};

void StartFrames(const Options& o, engine::Engine& game, engine::RenderTarget* target, long lastFrame,
                 FrameLoop& loop) {
  loop.drawEveryFrame = !o.headless;
  engine::RenderWorld& world = game.Service<engine::RenderWorld>();
  loop.hook = game.AddRenderHook([&loop, &world, target, lastFrame] {
    if (target && (loop.drawEveryFrame || loop.r.frames + 1 == lastFrame)) world.DrawFrame(*target);
  });
  loop.previous = engine::RealSeconds();
  loop.running = lastFrame != 0;
  if (!o.inputFile.empty() && !o.frames) loop.replayCap = o.replayFrameCap;
  loop.budgetRules = o.frames.has_value() && !o.autoplay;
}

// One frame; false once the window closed, the frame budget ended, or the
// bot's or replay's run is over. Headless, frames are --dt apart; in a window,
// the real clock's, capped so a stall does not jump the game ahead.
bool RunOneFrame(const Options& o, engine::Engine& game, engine::RenderTarget* target, PlaySession* session,
                 long lastFrame, FrameLoop& loop) {
  if (!loop.running) return false;
  LoopResult& r = loop.r;
  double dt = o.dt;
  if (!o.headless) {
    if (!engine::PumpSdlEvents(game, *target)) return loop.running = false;
    double now = engine::RealSeconds();
    dt = std::min(kLongestFrame, now - loop.previous);
    loop.previous = now;
  }
  if (session) session->BeforeFrame(dt);
  game.RunFrame(dt);
  ++r.frames;
  if (session && !session->AfterFrame() && !loop.budgetRules) loop.running = false;
  if (!o.headless) {
    if (!o.screenshot.empty() && r.frames == lastFrame && !target->SavePng(o.screenshot)) r.outputFailed = true;
    target->Present();
#ifndef __EMSCRIPTEN__
    // A page is left by closing its tab; Escape there must not stop the game under it.
    if (game.input().keyDown(engine::keys::kEscape)) loop.running = false;
#endif
    // Without vsync, don't spin faster than the frame target.
    double spent = engine::RealSeconds() - loop.previous;
    const int fps = game.time().targetFrameRate();
    const double target = fps > 0 ? 1.0 / fps : 0;
    if (spent < target) engine::SleepFor(target - spent);
  }
  if (lastFrame >= 0 && r.frames >= lastFrame) loop.running = false;
  if (loop.running && loop.replayCap && r.frames >= *loop.replayCap) {
    r.replayCut = true;
    loop.running = false;
  }
  return loop.running;
}

void EndFrames(engine::Engine& game, FrameLoop& loop) {
  game.RemoveRenderHook(loop.hook);
  if (loop.r.replayCut) {
    std::fprintf(stderr,
                 "pourfall: the replay had not ended after %ld frames, so it was stopped; --frames N plays it longer\n",
                 *loop.replayCap);
  }
}

// The files the run was asked for, once its frames are over.
int WriteOutputs(const Options& o, engine::Engine& game, engine::RenderTarget* target, const PlaySession* session,
                 const LoopResult& loop, long lastFrame) {
  if (loop.outputFailed) return kExitOutput;
  if (o.headless && target && !o.screenshot.empty()) {
    // A run of unknown length draws its last frame now.
    if (lastFrame < 0 || loop.frames < lastFrame) game.Service<engine::RenderWorld>().DrawFrame(*target);
    if (!target->SavePng(o.screenshot)) return kExitOutput;
  }
  std::string error;
  if (session && !o.recordFile.empty() && !SaveInputScript(o.recordFile, session->recorded(), error)) {
    Complain("pourfall", error);
    return kExitOutput;
  }
  if (!o.dumpFile.empty() && !WriteStateDump(o.dumpFile, DumpState(PlaySession::currencyEarned()), error)) {
    Complain("pourfall", error);
    return kExitOutput;
  }
  return loop.replayCut ? kExitReplayCut : kExitOk;
}

}  // namespace

// Everything a run holds from its start to its end; members are destroyed
// in reverse, the session before the target before the engine.
struct GameRun::State {
  Options o;
  RunInputs in;
  std::optional<int> exitCode;  // set once the run is over
  engine::EngineOptions engineOptions;
  std::unique_ptr<engine::Engine> game;
  engine::AudioSystem* audio = nullptr;
  std::unique_ptr<engine::RenderTarget> target;
  std::unique_ptr<PlaySession> session;
  bool playedToTheEnd = false;
  long lastFrame = -1;
  FrameLoop loop;
};

namespace {

// Up to the first frame; the exit code when the run ends before it.
Early StartRun(GameRun::State& s) {
  const Options& o = s.o;
  if (!o.analyticsExportFile.empty()) return ExportAnalytics(o);
  if (!o.previewPath.empty()) {
    std::string error;
    if (!engine::CanWriteFile(PreviewFile(o.previewPath), error)) {
      Complain("pourfall", error);
      return kExitOutput;
    }
    if (Early e = LoadGameAssets(o, s.in.loaded)) return e;
    if (Early e = ResolveLevel(o, s.in.loaded.assets, s.in.level)) return e;
    return WritePreviews(o, s.in.loaded.assets, s.in.level);
  }
  if (!o.iconsDir.empty()) {
    if (Early e = LoadGameAssets(o, s.in.loaded)) return e;
    return WriteIcons(o.iconsDir, s.in.loaded.assets);
  }
  if (Early e = PrepareRun(o, s.in)) return e;

  s.engineOptions.seed = o.seedGiven ? o.seed : engine::RealClockTicks();
  s.engineOptions.screenWidth = o.width;
  s.engineOptions.screenHeight = o.height;
  s.engineOptions.framesDrawn = !o.headless || !o.screenshot.empty();
  s.game = std::make_unique<engine::Engine>(s.engineOptions);
  engine::Engine& game = *s.game;
  engine::Log::Info("seed " + std::to_string(s.engineOptions.seed));

  OpenStore(o, s.in.script.has_value(), game);
  for (const auto& [key, value] : o.sets) game.store().SetInt(key, value);
  if (o.resetTutorials) GameData::SetEveryTutorialCompleted(false);
  if (o.skipTutorials) GameData::SetEveryTutorialCompleted(true);
  if (s.in.level) GameData::SetProgressOverride(*s.in.level - 1);

  // Headless runs keep a silent mixer that still knows what plays.
  engine::AudioOptions audioOptions;
  audioOptions.useDevice = !o.headless;
  audioOptions.recordTo = o.recordAudioFile;
  s.audio = &game.AddService(std::make_unique<engine::AudioSystem>(audioOptions));
  if (!s.audio->recordingError().empty()) {
    Complain("pourfall", s.audio->recordingError());
    return kExitOutput;
  }

  if (!OpenTarget(o, game, s.target)) return kExitNoDisplay;
  SetUpHaptics(o, game);

  if (o.demo) {
    game.RegisterScene("Demo", BuildDemoScene);
    game.LoadSceneNow("Demo");
  } else {
    RegisterScenes(game, s.in.loaded.assets, {Consent(o, s.in.script.has_value()), o.dev});
    game.LoadSceneNow("Start");
  }
  s.session = StartSession(o, game, s.in, s.engineOptions.seed);

  // The bot and scripts play headless runs to the end of their attempts.
  s.playedToTheEnd = o.headless && s.session && s.session->drivesTheRun();
  s.lastFrame = o.frames ? *o.frames : (o.headless && !s.playedToTheEnd ? 1 : -1);
  StartFrames(o, game, s.target.get(), s.lastFrame, s.loop);
  return std::nullopt;
}

int EndRun(GameRun::State& s) {
  engine::Engine& game = *s.game;
  EndFrames(game, s.loop);
  if (s.session) s.session->EndRun();
  if (s.audio->recording() && s.playedToTheEnd) PlayOutResultSound(game, *s.audio, s.o.dt);
  if (s.audio->recording() && !s.audio->FinishRecording()) {
    Complain("pourfall", s.audio->recordingError());
    return kExitOutput;
  }
  return WriteOutputs(s.o, game, s.target.get(), s.session.get(), s.loop.r, s.lastFrame);
}

}  // namespace

GameRun::GameRun(const Options& options) : s_(std::make_unique<State>()) {
  s_->o = options;
  s_->exitCode = StartRun(*s_);
}

GameRun::~GameRun() = default;

bool GameRun::RunFrame() {
  if (s_->exitCode) return false;
  if (RunOneFrame(s_->o, *s_->game, s_->target.get(), s_->session.get(), s_->lastFrame, s_->loop)) return true;
  s_->exitCode = EndRun(*s_);
  return false;
}

std::optional<int> GameRun::exitCode() const { return s_->exitCode; }

engine::Engine* GameRun::engine() { return s_->game.get(); }

int RunGame(const Options& o) {
  GameRun run(o);
  while (run.RunFrame()) {
  }
  return *run.exitCode();
}

}  // namespace pourfall
