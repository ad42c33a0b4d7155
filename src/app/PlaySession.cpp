#include "app/PlaySession.h"

#include <algorithm>

#include "app/CurrencyRewardsManager.h"
#include "app/GameInitializer.h"
#include "board/CollectionHandler.h"
#include "board/PermanentHoles.h"
#include "board/TileFormation.h"
#include "engine/core/Engine.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "ui/GameCanvas.h"

namespace pourfall {

PlaySession::PlaySession(engine::Engine& engine, PlaySessionOptions options,
                         std::function<void(const std::string&)> print)
    : engine_(engine), options_(std::move(options)), print_(std::move(print)) {
  if (options_.autoplay) bot_ = std::make_unique<AutoPlayer>(*options_.autoplay, options_.seed);
  if (options_.script) script_ = std::make_unique<InputScriptPlayer>(*options_.script);
  if (options_.record) recorder_ = std::make_unique<InputRecorder>(engine_, [this] { return SinceLoad(); });
  subscriptions_.push_back(GameManager::OnGameWon.Subscribe([this] {
    if (outcome_ == Outcome::Playing) outcome_ = Outcome::Won;
  }));
  subscriptions_.push_back(GameManager::OnGameLost.Subscribe([this] {
    if (outcome_ == Outcome::Playing) outcome_ = Outcome::Lost;
  }));
  subscriptions_.push_back(CollectionHandler::OnCollectionStarted.Subscribe([this] { idleFrames_ = 0; }));
  // A move's last pass: with nothing else still coming down, the board is as
  // the player is left with it. Only the bot's line reports it.
  subscriptions_.push_back(CollectionHandler::OnCollectionFinished.Subscribe([this] {
    if (bot_ && level_ && !level_->MoveInFlight()) LookForHoles();
  }));
  subscriptions_.push_back(GameManager::OnRemainingMovesChanged.Subscribe([this] {
    const uint32_t now = GameManager::Instance ? GameManager::Instance->RemainingMoves() : 0;
    if (now < movesShown_) movesUsed_ += static_cast<int>(movesShown_ - now);
    movesShown_ = now;
  }));
  TrackLevelScene();
}

PlaySession::~PlaySession() = default;

int64_t PlaySession::currencyEarned() {
  CurrencyRewardsManager* rewards = CurrencyRewardsManager::Instance;
  return rewards ? rewards->CurrencyEarnedThisLevel() : 0;
}

// Real seconds: game time stands still while a tutorial pauses the game, and
// taps made then must still come in order.
double PlaySession::SinceLoad() const { return engine_.time().unscaledTimeExact() - loadTime_; }

bool PlaySession::TrackLevelScene() {
  GameManager* current = GameManager::Instance;
  if (!current || level_.get() == current) return false;
  // A new load of the level scene: its clock starts now (loads happen between frames' clocks).
  level_ = current;
  ++levelLoads_;
  loadTime_ = engine_.time().unscaledTimeExact();
  framesSinceLoad_ = 0;
  idleFrames_ = 0;
  noMoveSince_.reset();
  stuck_ = false;
  mostHoles_ = 0;
  movesUsed_ = 0;
  movesShown_ = current->RemainingMoves();
  outcome_ = Outcome::Playing;
  attemptOpen_ = true;
  if (recorder_) recorder_->enabled = levelLoads_ == 1;
  return true;
}

void PlaySession::BeforeFrame(double dt) {
  if (over_ || !level_ || !attemptOpen_) return;
  if (script_ && levelLoads_ == 1) {
    // The time the coming frame will reach: at 2.00 s with dt 0.02, an input due at 2.01 is queued
    // now.
    double next = SinceLoad() + dt;
    if (script_->QueueDue(engine_, next) > 0) idleFrames_ = 0;
  }
  if (bot_) {
    bot_->SetFrameSeconds(dt);
    bot_->BeforeFrame(engine_);
  }
}

bool PlaySession::AfterFrame() {
  if (recorder_) recorder_->FrameEnded();
  if (over_) return false;
  // The frame that loaded the level scene ran the scene before it.
  if (TrackLevelScene() || !level_ || !attemptOpen_) return true;
  ++framesSinceLoad_;
  ++idleFrames_;
  if (!drivesTheRun()) return true;

  Outcome outcome = outcome_;
  // At the offer of extra moves the bot, which never buys, has lost; a replay
  // first plays the taps it has left (a bomb, the offer's buttons).
  if (outcome == Outcome::Playing && level_->failScreenInstance() && (!script_ || script_->done())) {
    outcome = Outcome::Lost;
  }
  if (outcome == Outcome::Playing && bot_ && Stuck()) {
    outcome = Outcome::Lost;
    stuck_ = true;
  }
  if (outcome == Outcome::Playing && idleFrames_ >= kIdleFrames && (!script_ || script_->done())) {
    outcome = Outcome::Lost;
    stuck_ = true;
  }
  if (outcome == Outcome::Playing) return true;
  EndAttempt(outcome);
  if (++attempt_ >= options_.attempts) {
    over_ = true;
    PrintSummary();
    return false;
  }
  // The next attempt: a fresh level scene from the next seed.
  uint64_t seed = options_.seed + static_cast<uint64_t>(attempt_);
  engine_.random().Seed(seed);
  if (options_.level) GameData::SetProgressOverride(*options_.level - 1);
  if (bot_) bot_->Restart(seed);
  engine_.LoadSceneNow(GameInitializer::kLevelScene);
  TrackLevelScene();
  return true;
}

void PlaySession::LookForHoles() {
  if (level_ && level_->Formation) mostHoles_ = std::max(mostHoles_, CountPermanentHoles(*level_->Formation));
}

bool PlaySession::Stuck() {
  const GameManager& m = *level_;
  const bool waitsForMove = m.State == Enums::GameState::Playing && m.RemainingMoves() > 0 && !m.MoveInFlight();
  if (!waitsForMove || AutoPlayer::MovePossible()) {
    noMoveSince_.reset();
    return false;
  }
  const double now = engine_.time().timeExact();
  if (!noMoveSince_) noMoveSince_ = now;
  return now - *noMoveSince_ + engine::kGameTimeEpsilon >= kStuckSeconds;
}

void PlaySession::EndRun() {
  if (over_) return;
  over_ = true;
  if (!drivesTheRun() || !attemptOpen_) return;
  EndAttempt(Outcome::Lost);
  PrintSummary();
}

void PlaySession::PrintSummary() {
  if (bot_ && options_.summary) print_("won=" + std::to_string(won_) + " lost=" + std::to_string(lost_));
}

void PlaySession::EndAttempt(Outcome outcome) {
  attemptOpen_ = false;
  (outcome == Outcome::Won ? won_ : lost_) += 1;
  if (!bot_) return;
  GameManager* manager = level_.get();
  int levelNumber = manager && manager->Level ? manager->Level->LevelAsInt : 0;
  uint32_t moves = manager ? manager->RemainingMoves() : 0;
  int64_t goalsOpen = manager && manager->GameCanvas ? manager->GameCanvas->TotalGoalsRemaining() : 0;
  // At a win a later move may still be pouring, its cells about to refill:
  // the end counts only on a board that has come down.
  if (manager && manager->Settled()) LookForHoles();
  const size_t holes = mostHoles_;
  print_("level=" + std::to_string(levelNumber) + " result=" + (outcome == Outcome::Won ? "won" : "lost") +
         " moves_left=" + std::to_string(moves) + " currency_earned=" + std::to_string(currencyEarned()) +
         " frames=" + std::to_string(framesSinceLoad_) + " goals_open=" + std::to_string(goalsOpen) + " moves_used=" +
         std::to_string(movesUsed_) + " stuck=" + (stuck_ ? "1" : "0") + " holes=" + std::to_string(holes));
}

}  // namespace pourfall
