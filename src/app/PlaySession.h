#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/InputScript.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}

namespace pourfall {

class GameManager;

struct PlaySessionOptions {
  std::optional<AutoPlayStrategy> autoplay;
  int attempts = 1;
  bool summary = false;  // a last line won=W lost=L
  uint64_t seed = 0;
  std::optional<int> level;                     // one-based; every attempt plays it
  std::optional<std::vector<TimedTap>> script;  // fed into the first load of the level scene
  bool record = false;                          // writes down the presses of the first load
};

// Drives the level around the engine's frames for the bot, scripted input and
// recording. An attempt is one load of the level scene; it ends when the game
// is won or lost, when the out-of-moves offer appears (the bot never buys),
// with the bot when the board has offered no move for 10 s of game time
// (still playing, moves left, nothing in flight), or when no pour has started
// for a minute of frames (a move that never ends). The last two are stuck
// attempts, counted as lost.
// With the bot, each attempt ends with one line:
//   level=N result=won|lost moves_left=M currency_earned=C frames=F goals_open=G moves_used=U stuck=0|1 holes=H
// where F counts the frames since that load of the level scene, G the goal
// units its counters still wanted, U the moves the counter went down by,
// stuck is 1 for a stuck attempt and H the most empty slots left under a tile
// that stays (CountPermanentHoles) on any board the attempt came to rest on:
// after each move's last pass with nothing else in flight, and at the end.
class PlaySession {
 public:
  static constexpr long kIdleFrames = 3600;
  static constexpr double kStuckSeconds = 10;

  PlaySession(engine::Engine& engine, PlaySessionOptions options, std::function<void(const std::string&)> print);
  ~PlaySession();

  // Before each frame of `dt` real seconds: feeds the bot's or the script's taps.
  void BeforeFrame(double dt);
  // After each frame: false once the last attempt has ended (bot or script only).
  bool AfterFrame();
  // The run stops early (frame budget, window closed): an attempt still going counts as lost.
  void EndRun();

  // Whether the session decides when the run ends (bot or script).
  bool drivesTheRun() const { return options_.autoplay.has_value() || options_.script.has_value(); }
  std::vector<TimedTap> recorded() const { return recorder_ ? recorder_->taps() : std::vector<TimedTap>{}; }
  int won() const { return won_; }
  int lost() const { return lost_; }
  // Currency earned in the level scene being played.
  static int64_t currencyEarned();

 private:
  enum class Outcome { Playing, Won, Lost };
  // True when a new load of the level scene has just been found.
  bool TrackLevelScene();
  void EndAttempt(Outcome outcome);
  void PrintSummary();
  double SinceLoad() const;
  // After a frame: true once the board has offered the bot no move for kStuckSeconds.
  bool Stuck();
  // Counts the permanent holes on the board now and keeps the most.
  void LookForHoles();

  engine::Engine& engine_;
  PlaySessionOptions options_;
  std::function<void(const std::string&)> print_;
  std::unique_ptr<AutoPlayer> bot_;
  std::unique_ptr<InputScriptPlayer> script_;
  std::unique_ptr<InputRecorder> recorder_;
  std::vector<engine::Subscription> subscriptions_;

  engine::Ref<GameManager> level_;  // the controller of the level scene being played
  int levelLoads_ = 0;
  double loadTime_ = 0;
  long framesSinceLoad_ = 0;
  long idleFrames_ = 0;
  size_t mostHoles_ = 0;
  std::optional<double> noMoveSince_;  // game time the board last began to offer no move
  bool stuck_ = false;
  int movesUsed_ = 0;
  uint32_t movesShown_ = 0;  // the move counter as last seen, to tell a move spent from moves bought
  Outcome outcome_ = Outcome::Playing;
  bool attemptOpen_ = false;
  int attempt_ = 0;  // zero-based
  bool over_ = false;
  int won_ = 0, lost_ = 0;
};

}  // namespace pourfall
