#include "app/Lookahead.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "app/ForkedTrial.h"
#include "board/NormalTile.h"
#include "board/PlayerTile.h"
#include "board/TileFormation.h"
#include "board/TileHelper.h"
#include "bombs/BombRocket.h"
#include "bombs/BombTile.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/StoreService.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "tiles/BringToBottomTile.h"
#include "ui/GameCanvas.h"

namespace pourfall {
namespace {

// A move that has not settled after a minute of frames never will: it scores lowest.
constexpr long kTrialFrameCap = 60L * 60;
constexpr size_t kOutcomeSize = 4;
// With two moves to go, this many of the best first moves are tried with every last move after them.
constexpr size_t kEndgameBreadth = 12;
// Each trial is a copy of the process (near a millisecond of the kernel's time
// to make and end) playing some 150 frames, so a decision with many moves to
// go tries only this many; within the last kEveryMoveWithin moves it tries
// every move, up to kMostTrials (more than a shipped board has tiles).
constexpr size_t kFewTrials = 6;
constexpr uint32_t kEveryMoveWithin = 6;
constexpr size_t kMostTrials = 96;
constexpr ForkedTrials kTrials{.parallel = 4, .hangSeconds = 30, .maxAnswer = kOutcomeSize * sizeof(double)};

bool LevelOver(const GameManager& manager) {
  return manager.State != Enums::GameState::Playing || manager.failScreenInstance();
}

// The player's saved values, read here so that a trial never reads the
// original's file; nothing when the store is already the process's own memory.
using StoreCopy = std::vector<std::pair<std::string, int>>;
std::optional<StoreCopy> CopyOfStore(engine::Engine& engine) {
  engine::KeyValueStore& store = engine.store();
  if (dynamic_cast<engine::MemoryStore*>(&store)) return std::nullopt;
  StoreCopy copy;
  for (const KeyInfo& key : GameData::Keys()) {
    if (store.HasKey(key.key)) copy.emplace_back(std::string(key.key), store.GetInt(key.key));
  }
  return copy;
}

// Makes this forked copy of the game keep to itself: it draws nothing, and
// the original's store is set aside unclosed for values in memory (without
// the privacy answer, so no analytics are kept either).
void KeepTrialToItself(engine::Engine& engine, const std::optional<StoreCopy>& copy) {
  engine.RemoveRenderHooks();
  if (!copy) return;
  auto memory = std::make_unique<engine::MemoryStore>();
  for (const auto& [key, value] : *copy) memory->SetInt(key, value);
  // Leaked on purpose: the copy ends with _exit, and the file stays the original's.
  (void)engine.Service<engine::StoreService>().Exchange(std::move(memory)).release();
}

// Won; goal units still open, negated; moves left; how far down the eggs
// still on the board are: better is larger, in that order.
using Outcome = std::array<double, kOutcomeSize>;

std::string Encode(const Outcome& outcome) {
  return std::string(reinterpret_cast<const char*>(outcome.data()), sizeof outcome);
}

std::optional<Outcome> Decode(const std::optional<std::string>& answer) {
  Outcome outcome;
  if (!answer || answer->size() != sizeof outcome) return std::nullopt;
  std::memcpy(outcome.data(), answer->data(), sizeof outcome);
  return outcome;
}

// An egg counts as a goal only once it reaches the bottom, so a move that
// brings one down a few rows would otherwise look no better than any other.
// World units, lower is larger.
double EggDescent(const GameManager& manager) {
  if (!manager.Formation) return 0;
  double descent = 0;
  for (const BringToBottomTile* egg : manager.Formation->TilesOfKind<BringToBottomTile>()) {
    if (!egg->alreadyCollected()) descent -= egg->transform().position().y;
  }
  return descent;
}

Outcome OutcomeOf(const GameManager& manager) {
  const double open = manager.GameCanvas ? static_cast<double>(manager.GameCanvas->TotalGoalsRemaining()) : 0;
  return {manager.State == Enums::GameState::Won ? 1.0 : 0.0, -open, static_cast<double>(manager.RemainingMoves()),
          EggDescent(manager)};
}

// Whether two bottles of a colour touch somewhere: bombs leave their holes
// until the next pour, so a board set off down to no pour is stuck for good.
bool CanPour(const GameManager& manager) {
  std::vector<NormalTile*> bottles = manager.Formation->NormalTiles();
  std::vector<size_t> labels = TileHelper::ClusterLabels(bottles);
  std::vector<size_t> seen(bottles.size(), 0);
  for (size_t label : labels) {
    if (++seen[label] > 1) return true;
  }
  return false;
}

std::vector<std::optional<Outcome>> PlayAll(engine::Engine& engine, std::span<const TrialMove> moves,
                                            const TrialRules& rules, bool followUp);
std::optional<size_t> BestOf(std::span<const std::optional<Outcome>> outcomes, std::span<const TrialMove> moves,
                             const Outcome& before, TrialOrder order);
std::vector<std::optional<Outcome>> PlaySome(engine::Engine& engine, std::span<const TrialMove> moves,
                                             const TrialRules& rules, uint32_t movesLeft);

// The outcome's bytes; nothing when the move never settled. With `followUp`,
// a move that leaves one more to play answers with the best that one reaches.
std::string PlayTrial(engine::Engine& engine, const TrialMove& move, const TrialRules& rules, bool followUp) {
  engine::Input& input = engine.input();
  const std::vector<engine::Vec2>& path = move.path;
  MoveSettling settling;
  for (long frame = 0; frame < kTrialFrameCap; ++frame) {
    // The presses as the bot would make them, one a frame.
    const size_t f = static_cast<size_t>(frame);
    if (path.size() == 1 && f == 0) input.QueueTapAt(path[0]);
    if (path.size() > 1 && f == 0) input.QueuePointerDownAt(path[0]);
    if (path.size() > 1 && f > 0 && f < path.size()) input.QueuePointerMoveAt(path[f]);
    if (path.size() > 1 && f == path.size()) input.QueuePointerUpAt(path.back());
    engine.RunFrame(rules.dt);
    if (f < path.size() && path.size() > 1) continue;  // still drawing
    if (rules.between && rules.between()) continue;
    GameManager* manager = GameManager::Instance;
    if (!manager) return {};
    if (!settling.Observe(engine)) continue;
    Outcome outcome = OutcomeOf(*manager);
    const bool playing = outcome[0] == 0 && manager->State == Enums::GameState::Playing && !LevelOver(*manager);
    // A stuck board is as bad as a trial that never ended, unless it is won.
    if (playing && !CanPour(*manager)) return {};
    if (followUp && playing && manager->RemainingMoves() == 1) {
      const std::vector<TrialMove> next = rules.next();
      const std::vector<std::optional<Outcome>> after = PlaySome(engine, next, rules, 1);
      if (std::optional<size_t> best = BestOf(after, next, outcome, rules.order)) outcome = *after[*best];
    }
    return Encode(outcome);
  }
  return {};
}

// Every move played on a copy of its own; the outcomes in the moves' order.
std::vector<std::optional<Outcome>> PlayAll(engine::Engine& engine, std::span<const TrialMove> moves,
                                            const TrialRules& rules, bool followUp) {
  const std::optional<StoreCopy> store = CopyOfStore(engine);
  std::vector<std::optional<std::string>> answers = RunForkedTrials(moves.size(), kTrials, [&](size_t k) {
    KeepTrialToItself(engine, store);
    return PlayTrial(engine, moves[k], rules, followUp);
  });
  std::vector<std::optional<Outcome>> outcomes;
  for (const std::optional<std::string>& answer : answers) outcomes.push_back(Decode(answer));
  return outcomes;
}

// A trial that crashed, hung or never settled ranks below every other; so
// does one that met no goal and spent no move (a bomb with nothing left to
// do), which would otherwise be tapped for ever.
constexpr double kLowest = -std::numeric_limits<double>::infinity();

std::vector<double> RankOf(const std::optional<Outcome>& outcome, const Outcome& before, double worth,
                           TrialOrder order) {
  std::vector<double> r(kOutcomeSize, kLowest);
  if (outcome && *outcome != before) r.assign(outcome->begin(), outcome->end());
  // Won first either way.
  r.insert(order == TrialOrder::GoalsFirst ? r.end() : r.begin() + 1, worth);
  return r;
}

// The moves from best to worst, those that ranked lowest left out; the first given first on a tie.
std::vector<size_t> Ranked(std::span<const std::optional<Outcome>> outcomes, std::span<const TrialMove> moves,
                           const Outcome& before, TrialOrder order) {
  std::vector<std::vector<double>> ranks;
  std::vector<size_t> ranked;
  for (size_t k = 0; k < moves.size(); ++k) {
    ranks.push_back(RankOf(outcomes[k], before, moves[k].worth, order));
    if (ranks.back().front() != kLowest) ranked.push_back(k);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [&](size_t a, size_t b) { return ranks[a] > ranks[b]; });
  return ranked;
}

std::optional<size_t> BestOf(std::span<const std::optional<Outcome>> outcomes, std::span<const TrialMove> moves,
                             const Outcome& before, TrialOrder order) {
  std::vector<size_t> ranked = Ranked(outcomes, moves, before, order);
  if (ranked.empty()) return std::nullopt;
  return ranked.front();
}

// The moves one decision tries, in the moves' order: all of them once the
// level is near its end, where a move decides most; before that the best few
// by greedy's worth, the best of each group (cluster) first, so that one
// large cluster's many taps leave room for the others.
std::vector<size_t> WorthTrying(std::span<const TrialMove> moves, uint32_t movesLeft) {
  const size_t most = movesLeft <= kEveryMoveWithin ? kMostTrials : kFewTrials;
  std::vector<size_t> byWorth(moves.size());
  for (size_t k = 0; k < byWorth.size(); ++k) byWorth[k] = k;
  if (moves.size() <= most) return byWorth;
  std::stable_sort(byWorth.begin(), byWorth.end(), [&](size_t a, size_t b) { return moves[a].worth > moves[b].worth; });
  std::vector<size_t> tried;
  std::vector<bool> taken(moves.size(), false);
  for (bool firstOfGroup : {true, false}) {
    for (size_t k : byWorth) {
      if (tried.size() == most || taken[k]) continue;
      auto sameGroup = [&](size_t t) { return moves[t].group == moves[k].group; };
      if (firstOfGroup && std::any_of(tried.begin(), tried.end(), sameGroup)) continue;
      taken[k] = true;
      tried.push_back(k);
    }
  }
  std::sort(tried.begin(), tried.end());
  return tried;
}

// The moves worth trying with `movesLeft` to go, each played on a copy of its
// own; the outcomes in the moves' order, missing for a move not tried.
std::vector<std::optional<Outcome>> PlaySome(engine::Engine& engine, std::span<const TrialMove> moves,
                                             const TrialRules& rules, uint32_t movesLeft) {
  const std::vector<size_t> tried = WorthTrying(moves, movesLeft);
  std::vector<TrialMove> some;
  for (size_t k : tried) some.push_back(moves[k]);
  const std::vector<std::optional<Outcome>> played = PlayAll(engine, some, rules, false);
  std::vector<std::optional<Outcome>> outcomes(moves.size());  // one not tried ranks lowest
  for (size_t k = 0; k < tried.size(); ++k) outcomes[tried[k]] = played[k];
  return outcomes;
}

}  // namespace

void MoveSettling::Reset() {
  last_.clear();
  still_ = 0;
}

bool MoveSettling::Observe(engine::Engine& engine) {
  GameManager* manager = GameManager::Instance;
  if (!manager || !manager->Formation) return false;
  if (LevelOver(*manager)) return true;
  std::vector<engine::Vec3> now;
  for (PlayerTile* tile : manager->Formation->AllTiles()) now.push_back(tile->transform().position());
  // Every frame of every trial comes here: the bombs' own lists, not a search of every component.
  auto present = [&engine](const engine::Component* c) {
    return &c->engine() == &engine && c->object().activeInHierarchy();
  };
  for (BombTile* bomb : BombTile::All()) {
    if (present(bomb)) now.push_back(bomb->transform().position());
  }
  const std::vector<BombRocket*>& rockets = BombRocket::All();
  const bool quiet = manager->TakesMoves() && !manager->MoveInFlight() &&
                     std::none_of(rockets.begin(), rockets.end(), present) && now == last_;
  still_ = quiet ? still_ + 1 : 0;
  last_ = std::move(now);
  return still_ >= kStillFrames;
}

std::optional<size_t> BestByTrial(engine::Engine& engine, std::span<const TrialMove> moves, const TrialRules& rules) {
  GameManager* manager = GameManager::Instance;
  if (moves.empty() || !CanForkTrials() || !manager) return std::nullopt;
  const Outcome before = OutcomeOf(*manager);
  const std::vector<std::optional<Outcome>> outcomes = PlaySome(engine, moves, rules, manager->RemainingMoves());
  const std::vector<size_t> ranked = Ranked(outcomes, moves, before, rules.order);
  if (ranked.empty()) return std::nullopt;  // no trial answered: greedy decides
  const bool wins = (*outcomes[ranked.front()])[0] > 0;
  if (wins || !rules.next || manager->RemainingMoves() != 2) return ranked.front();

  // Two moves to go and none wins now: the best few look at the last move too.
  std::vector<size_t> few(ranked.begin(),
                          ranked.begin() + static_cast<std::ptrdiff_t>(std::min(ranked.size(), kEndgameBreadth)));
  std::vector<TrialMove> firsts;
  for (size_t k : few) firsts.push_back(moves[k]);
  const std::vector<std::optional<Outcome>> ends = PlayAll(engine, firsts, rules, true);
  if (std::optional<size_t> best = BestOf(ends, firsts, before, rules.order)) return few[*best];
  return ranked.front();
}

}  // namespace pourfall
