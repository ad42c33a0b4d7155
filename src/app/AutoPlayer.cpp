#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "board/TileHelper.h"
#include "bombs/BombTile.h"
#include "combo/CPITileMerger.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "level/GameManager.h"
#include "level/PossibleMoves.h"
#include "level/assets/ConfigData.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/GlassTile.h"
#include "tiles/InfinityTile.h"
#include "tiles/MultiColorTile.h"
#include "tiles/MultiLevelTile.h"
#include "tutorials/TileIntroTutorial.h"
#include "tutorials/TutorialCanvas.h"

namespace pourfall {
namespace {

// Keeps the bot's stream apart from the game's, which is seeded alike.
constexpr uint64_t kStreamSalt = 0x9e3779b97f4a7c15ull;

// What a goal tile's hit is worth against one collected bottle.
constexpr double kLayerHitWorth = 2;
constexpr double kGlassPortionWorth = 3;
constexpr double kCountingHitWorth = 2;  // a camera, birdhouse or helium tank beside it
constexpr double kCubeWorth = 3;         // a cube of its colour on a multi-colour tile beside it
constexpr double kUnderEggWorth = 1.5;   // a step down for an egg above it in its column
constexpr float kSameColumn = 0.1f;      // world units, as gravity tells columns apart

template <class T>
double NeighboursAmong(const NormalTile* bottle, const std::vector<T*>& tiles) {
  double n = 0;
  for (const T* t : tiles) n += TileHelper::IsNeighbour(bottle, t);
  return n;
}

// The goal tiles whose worth depends on the bottle's colour or column.
struct GoalTiles {
  std::vector<InfinityTile*> counting;
  std::vector<MultiColorTile*> multiColor;
  std::vector<BringToBottomTile*> eggs;

  double WorthOf(const NormalTile* bottle) const {
    double worth = kCountingHitWorth * NeighboursAmong(bottle, counting);
    for (const MultiColorTile* t : multiColor) {
      const auto& left = t->remainingColors();
      if (std::find(left.begin(), left.end(), bottle->Data) != left.end() && TileHelper::IsNeighbour(bottle, t)) {
        worth += kCubeWorth;
      }
    }
    const engine::Vec3 at = bottle->transform().position();
    for (const BringToBottomTile* egg : eggs) {
      const engine::Vec3 e = egg->transform().position();
      if (!egg->alreadyCollected() && std::fabs(e.x - at.x) < kSameColumn && at.y < e.y) worth += kUnderEggWorth;
    }
    return worth;
  }
};

}  // namespace

std::optional<AutoPlayStrategy> ParseAutoPlayStrategy(std::string_view name) {
  if (name == "random") return AutoPlayStrategy::Random;
  if (name == "greedy") return AutoPlayStrategy::Greedy;
  if (name == "lookahead") return AutoPlayStrategy::Lookahead;
  return std::nullopt;
}

AutoPlayer::AutoPlayer(AutoPlayStrategy strategy, uint64_t seed) : strategy_(strategy), random_(seed ^ kStreamSalt) {}

void AutoPlayer::Restart(uint64_t seed) {
  random_.Seed(seed ^ kStreamSalt);
  drag_.clear();
  dragStep_ = 0;
  settling_.Reset();
}

namespace {

// While a tutorial canvas is up the bot does what it asks, as a new player
// would: presses the one collider it leaves on, or taps the dark overlay
// once the canvas takes a tap. True if it queued a tap.
bool FollowTutorial(engine::Engine& engine, const std::vector<TutorialCanvas*>& canvases) {
  engine::Input& input = engine.input();
  for (TutorialCanvas* canvas : canvases) {
    engine::Collider2D* press = canvas->whatToPress();
    if (press && press->isActiveAndEnabled()) {
      input.QueueTapAt(press->transform().position().xy());
      return true;
    }
  }
  for (TutorialCanvas* canvas : canvases) {
    if (!canvas->TakesTapAnywhere()) continue;
    // Low on the screen, on the overlay: away from the hole and the top bar.
    const engine::Vec2 screen{engine.screenWidth() * 0.5f, engine.screenHeight() * 0.03f};
    input.QueuePointerDown(screen);
    input.QueuePointerUp(screen);
    return true;
  }
  return false;
}

// A canvas that leaves several bottles on asks for a chain drawn through
// them: the bot draws its own, as it would without the canvas.
bool AsksForAChain(const std::vector<TutorialCanvas*>& canvases) {
  return std::any_of(canvases.begin(), canvases.end(),
                     [](const TutorialCanvas* c) { return c->collidersToPress().size() > 1; });
}

}  // namespace

BetweenTrialFrames AutoPlayer::TrialTutorials(engine::Engine& engine) {
  // As BeforeFrame: a tutorial canvas has the bot's attention before any move.
  return [&engine] {
    const std::vector<TutorialCanvas*>& canvases = TutorialCanvas::Open();
    if (canvases.empty() || AsksForAChain(canvases)) return false;
    FollowTutorial(engine, canvases);
    return true;
  };
}

bool AutoPlayer::BeforeFrame(engine::Engine& engine) {
  engine::Input& input = engine.input();
  if (!drag_.empty()) {
    if (dragStep_ < drag_.size()) {
      input.QueuePointerMoveAt(drag_[dragStep_++]);
    } else {
      input.QueuePointerUpAt(drag_.back());
      drag_.clear();
      dragStep_ = 0;
    }
    return true;
  }
  const std::vector<TutorialCanvas*>& open = TutorialCanvas::Open();
  if (!open.empty() && !AsksForAChain(open)) return FollowTutorial(engine, open);
  GameManager* manager = GameManager::Instance;
  // Not before the level has started, when what it explains learns of it;
  // and while something new on the board is about to be explained, look first.
  if (!manager || !manager->started() || TileIntroTutorial::AnyAboutToShow()) return false;
  if (manager && !manager->TapsEnabled) {
    if (strategy_ == AutoPlayStrategy::Lookahead && !settling_.Observe(engine)) return false;
    // Only bombs take a tap here, and it costs no move: one worth it goes before the next chain.
    if (PlayerTile* bomb = Choose(engine)) {
      settling_.Reset();
      input.QueueTapAt(bomb->transform().position().xy());
      return true;
    }
    std::vector<NormalTile*> chain = ChooseChain(engine);
    if (chain.empty()) return false;
    settling_.Reset();
    for (NormalTile* t : chain) drag_.push_back(t->transform().position().xy());
    input.QueuePointerDownAt(drag_.front());
    dragStep_ = 1;
    return true;
  }
  if (strategy_ == AutoPlayStrategy::Lookahead && !settling_.Observe(engine)) return false;
  PlayerTile* chosen = Choose(engine);
  if (!chosen) return false;
  settling_.Reset();
  input.QueueTapAt(chosen->transform().position().xy());
  return true;
}

PlayerTile* AutoPlayer::Choose(engine::Engine& engine) {
  std::vector<TapCandidate> candidates = Candidates(engine);
  if (candidates.empty()) return nullptr;
  if (strategy_ == AutoPlayStrategy::Random) {
    return candidates[static_cast<size_t>(random_.Range(static_cast<int>(candidates.size())))].tile;
  }
  if (strategy_ == AutoPlayStrategy::Lookahead) {
    const TapTrials trials = TapTrialsFrom(candidates);
    const TrialRules rules{frameSeconds_, TrialOrder::GoalsFirst, TrialTutorials(engine),
                           [this, &engine] { return TapTrialsFrom(Candidates(engine)).moves; }};
    if (std::optional<size_t> best = BestByTrial(engine, trials.moves, rules)) return trials.tiles[*best];
  }
  // The most worth; the first in board order on a tie, and nothing when none is worth anything.
  PlayerTile* chosen = nullptr;
  double best = 0;
  for (const TapCandidate& c : candidates) {
    if (c.worth > best) {
      best = c.worth;
      chosen = c.tile;
    }
  }
  return chosen;
}

std::vector<TapCandidate> AutoPlayer::Candidates(engine::Engine& engine) {
  GameManager* manager = GameManager::Instance;
  // Most frames belong to a move in flight: no bottle would take a tap, so the board is not read.
  if (!manager || !manager->Formation || !manager->TakesMoves()) return {};
  engine::Input& input = engine.input();
  // The press must reach the tile: its collider is on and nothing lies in front of it.
  auto reachable = [&input](const PlayerTile* tile) {
    engine::Vec2 screen = input.WorldToScreen(tile->transform().position());
    return input.ObjectUnder(input.ScreenToWorld(screen).xy()) == &tile->object();
  };
  std::vector<NormalTile*> board = manager->Formation->NormalTiles();
  std::vector<size_t> tappable;  // indices into board
  for (size_t i = 0; i < board.size(); ++i) {
    if (board[i]->AcceptsTap() && reachable(board[i])) tappable.push_back(i);
  }
  std::vector<BombTile*> bombs;
  for (BombTile* bomb : manager->Formation->TilesOfKind<BombTile>()) {
    if (bomb->started() && bomb->AcceptsTap() && reachable(bomb)) bombs.push_back(bomb);
  }
  if (tappable.empty() && bombs.empty()) return {};

  std::vector<TapCandidate> candidates;
  // The random bot needs no worth; its draw depends only on how many there are.
  if (strategy_ == AutoPlayStrategy::Random) {
    for (size_t i : tappable) candidates.push_back({board[i], 0});
    for (BombTile* bomb : bombs) candidates.push_back({bomb, 0});
    return candidates;
  }
  // Clusters run through every bottle on the board, tappable or not.
  std::vector<size_t> labels = TileHelper::ClusterLabels(board);
  std::vector<double> score(board.size(), 0);  // by label: bottles collected, and what they hit
  std::vector<float> fill(board.size(), 0);    // by label: the liquid a pour gathers
  std::vector<size_t> size(board.size(), 0);   // by label
  std::vector<MultiLevelTile*> layered = manager->Formation->TilesOfKind<MultiLevelTile>();
  std::vector<GlassTile*> glasses = manager->Formation->TilesOfKind<GlassTile>();
  const GoalTiles goals{manager->Formation->TilesOfKind<InfinityTile>(),
                        manager->Formation->TilesOfKind<MultiColorTile>(),
                        manager->Formation->TilesOfKind<BringToBottomTile>()};
  for (size_t i = 0; i < board.size(); ++i) {
    // Every bottle of a pour leaves beside what it touches: a layer off each,
    // a hit on each counting tile, a cube of its colour; and lowers the eggs above it.
    score[labels[i]] += 1 + kLayerHitWorth * NeighboursAmong(board[i], layered) + goals.WorthOf(board[i]);
    fill[labels[i]] += board[i]->FillPercentage();
    ++size[labels[i]];
  }
  const float full = manager->Config().ConsideredFull;
  for (size_t i : tappable) {
    // A lone bottle pours nothing, whatever lies beside it.
    const bool pours = size[labels[i]] > 1;
    double s = pours ? score[labels[i]] : 1;
    // A pour that fills the tapped bottle sends it off full beside its glasses.
    if (fill[labels[i]] >= full) s += kGlassPortionWorth * NeighboursAmong(board[i], glasses);
    candidates.push_back({board[i], s, pours, labels[i]});
  }
  for (BombTile* bomb : bombs) {
    const size_t own = board.size() + candidates.size();  // past every cluster's label
    candidates.push_back({bomb, static_cast<double>(std::max(bomb->TilesInReach(*manager->Formation), 0)), true, own});
  }
  return candidates;
}

bool AutoPlayer::MovePossible() {
  // What a canvas asks for comes first, as in BeforeFrame.
  if (!TutorialCanvas::Open().empty()) return true;
  GameManager* manager = GameManager::Instance;
  if (manager && !manager->TapsEnabled) return true;
  return !manager || !manager->Formation || HasPossibleMove(*manager->Formation, manager->Config());
}

AutoPlayer::TapTrials AutoPlayer::TapTrialsFrom(const std::vector<TapCandidate>& candidates) {
  // A lone bottle's tap changes nothing, so it is not tried.
  TapTrials trials;
  for (const TapCandidate& c : candidates) {
    if (!c.pours) continue;
    trials.moves.push_back({{c.tile->transform().position().xy()}, c.worth, c.cluster});
    trials.tiles.push_back(c.tile);
  }
  return trials;
}

std::optional<AutoPlayer::ChainBoard> AutoPlayer::ChainBoardNow(engine::Engine& engine) {
  GameManager* manager = GameManager::Instance;
  if (!manager || !manager->Formation || !manager->TakesMoves()) return std::nullopt;
  // The board must hold still: a chain is drawn through where the bottles are now.
  if (manager->MoveInFlight()) return std::nullopt;

  engine::Input& input = engine.input();
  ChainBoard board;
  for (NormalTile* bottle : manager->Formation->NormalTiles()) {
    engine::Vec3 at = bottle->transform().position();
    if (input.ObjectUnder(input.ScreenToWorld(input.WorldToScreen(at)).xy()) == &bottle->object()) {
      board.reachable.push_back(bottle);
    }
  }
  for (NormalTile* t : board.reachable) {
    if (!t->IsMarkedForCollection) board.starts.push_back(t);
  }
  board.rightwardsOnly = manager->Level && manager->Level->LevelAsInt == 1;
  return board;
}

std::vector<NormalTile*> AutoPlayer::ChooseChain(engine::Engine& engine) {
  const std::optional<ChainBoard> board = ChainBoardNow(engine);
  if (!board || board->starts.empty()) return {};
  const std::vector<NormalTile*>& starts = board->starts;
  const std::vector<NormalTile*>& reachable = board->reachable;
  const bool rightwardsOnly = board->rightwardsOnly;

  if (strategy_ == AutoPlayStrategy::Random) {
    NormalTile* start = starts[static_cast<size_t>(random_.Range(static_cast<int>(starts.size())))];
    return ChainFrom(start, reachable, rightwardsOnly);
  }
  if (strategy_ == AutoPlayStrategy::Lookahead) {
    if (std::optional<std::vector<NormalTile*>> best = BestChainByTrial(engine, *board)) return *best;
  }
  std::vector<NormalTile*> best;
  for (NormalTile* start : starts) {
    std::vector<NormalTile*> chain = ChainFrom(start, reachable, rightwardsOnly);
    if (chain.size() > best.size()) best = std::move(chain);
  }
  return best;
}

AutoPlayer::ChainTrials AutoPlayer::ChainTrialsFrom(const ChainBoard& board) {
  // Greedy's chain from each start, each drawn once (a chain and its reverse pour alike only by chance).
  ChainTrials trials;
  for (NormalTile* start : board.starts) {
    std::vector<NormalTile*> chain = ChainFrom(start, board.reachable, board.rightwardsOnly);
    if (chain.size() < 2 || std::find(trials.chains.begin(), trials.chains.end(), chain) != trials.chains.end())
      continue;
    TrialMove move{{}, static_cast<double>(chain.size()), trials.moves.size()};
    for (NormalTile* t : chain) move.path.push_back(t->transform().position().xy());
    trials.chains.push_back(std::move(chain));
    trials.moves.push_back(std::move(move));
  }
  return trials;
}

std::optional<std::vector<NormalTile*>> AutoPlayer::BestChainByTrial(engine::Engine& engine, const ChainBoard& board) {
  const ChainTrials trials = ChainTrialsFrom(board);
  const TrialRules rules{frameSeconds_, TrialOrder::WorthFirst, TrialTutorials(engine), [this, &engine] {
                           const std::optional<ChainBoard> now = ChainBoardNow(engine);
                           return now ? ChainTrialsFrom(*now).moves : std::vector<TrialMove>{};
                         }};
  std::optional<size_t> best = BestByTrial(engine, trials.moves, rules);
  if (!best) return std::nullopt;
  return trials.chains[*best];
}

std::vector<NormalTile*> AutoPlayer::ChainFrom(NormalTile* start, const std::vector<NormalTile*>& reachable,
                                               bool rightwardsOnly) {
  std::vector<NormalTile*> chain{start};
  auto nextFrom = [&](NormalTile* top, bool sameColour) -> NormalTile* {
    std::vector<NormalTile*> options;
    engine::Vec3 at = top->transform().position();
    for (NormalTile* t : reachable) {
      if (std::find(chain.begin(), chain.end(), t) != chain.end()) continue;
      if (sameColour && t->Data != start->Data) continue;
      engine::Vec3 p = t->transform().position();
      if (engine::BoardDistance(p, at) > CPITileMerger::kReach) continue;
      if (rightwardsOnly && !(p.x > at.x)) continue;
      options.push_back(t);
    }
    if (options.empty()) return nullptr;
    if (strategy_ == AutoPlayStrategy::Random) {
      return options[static_cast<size_t>(random_.Range(static_cast<int>(options.size())))];
    }
    // Nearest first (straight before diagonal); the first in board order on a tie.
    return *std::min_element(options.begin(), options.end(), [&](NormalTile* a, NormalTile* b) {
      return engine::BoardDistance(a->transform().position(), at) <
             engine::BoardDistance(b->transform().position(), at);
    });
  };
  while (NormalTile* next = nextFrom(chain.back(), true)) chain.push_back(next);
  // Alone of its colour: pour it into any neighbour rather than spend a move on nothing.
  if (chain.size() == 1) {
    if (NormalTile* next = nextFrom(start, false)) chain.push_back(next);
  }
  return chain;
}

}  // namespace pourfall
