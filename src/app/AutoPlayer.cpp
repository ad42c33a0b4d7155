#include "app/AutoPlayer.h"

#include <algorithm>

#include <algorithm>

#include "board/CollectionHandler.h"
#include "board/NormalTile.h"
#include "bombs/BombTile.h"
#include "combo/CPITileMerger.h"
#include "board/TileFormation.h"
#include "board/TileHelper.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "level/GameManager.h"
#include "level/assets/ConfigData.h"
#include "tiles/GlassTile.h"
#include "tiles/MultiLevelTile.h"

namespace pourfall {
namespace {

// Keeps the bot's stream apart from the game's, which is seeded alike.
constexpr uint64_t kStreamSalt = 0x9e3779b97f4a7c15ull;

// What a goal tile's hit is worth against one collected bottle.
constexpr size_t kLayerHitWorth = 2;
constexpr size_t kGlassPortionWorth = 3;

template <class T>
size_t NeighboursAmong(const NormalTile* bottle, const std::vector<T*>& tiles) {
  size_t n = 0;
  for (const T* t : tiles) n += TileHelper::IsNeighbour(bottle, t);
  return n;
}

}  // namespace

std::optional<AutoPlayStrategy> ParseAutoPlayStrategy(std::string_view name) {
  if (name == "random") return AutoPlayStrategy::Random;
  if (name == "greedy") return AutoPlayStrategy::Greedy;
  return std::nullopt;
}

AutoPlayer::AutoPlayer(AutoPlayStrategy strategy, uint64_t seed) : strategy_(strategy), random_(seed ^ kStreamSalt) {}

void AutoPlayer::Restart(uint64_t seed) {
  random_.Seed(seed ^ kStreamSalt);
  drag_.clear();
  dragStep_ = 0;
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
  GameManager* manager = GameManager::Instance;
  if (manager && !manager->TapsEnabled) {
    std::vector<NormalTile*> chain = ChooseChain(engine);
    if (chain.empty()) return false;
    for (NormalTile* t : chain) drag_.push_back(t->transform().position().xy());
    input.QueuePointerDownAt(drag_.front());
    dragStep_ = 1;
    return true;
  }
  PlayerTile* chosen = Choose(engine);
  if (!chosen) return false;
  input.QueueTapAt(chosen->transform().position().xy());
  return true;
}

PlayerTile* AutoPlayer::Choose(engine::Engine& engine) {
  GameManager* manager = GameManager::Instance;
  // Most frames belong to a move in flight: no bottle would take a tap, so the board is not read.
  if (!manager || !manager->Formation || !manager->TakesMoves()) return nullptr;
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
  if (tappable.empty() && bombs.empty()) return nullptr;

  if (strategy_ == AutoPlayStrategy::Random) {
    size_t pick = static_cast<size_t>(random_.Range(static_cast<int>(tappable.size() + bombs.size())));
    return pick < tappable.size() ? static_cast<PlayerTile*>(board[tappable[pick]]) : bombs[pick - tappable.size()];
  }
  // Clusters run through every bottle on the board, tappable or not.
  std::vector<size_t> labels = TileHelper::ClusterLabels(board);
  std::vector<size_t> score(board.size(), 0);  // by label: bottles collected, and what they hit
  std::vector<float> fill(board.size(), 0);    // by label: the liquid a pour gathers
  std::vector<size_t> size(board.size(), 0);   // by label
  std::vector<MultiLevelTile*> layered = manager->Formation->TilesOfKind<MultiLevelTile>();
  std::vector<GlassTile*> glasses = manager->Formation->TilesOfKind<GlassTile>();
  for (size_t i = 0; i < board.size(); ++i) {
    // Every bottle of a pour leaves beside what it touches: a layer off each.
    score[labels[i]] += 1 + kLayerHitWorth * NeighboursAmong(board[i], layered);
    fill[labels[i]] += board[i]->FillPercentage();
    ++size[labels[i]];
  }
  const float full = manager->Config().ConsideredFull;
  PlayerTile* chosen = nullptr;
  size_t best = 0;
  for (size_t i : tappable) {
    // A lone bottle pours nothing, whatever lies beside it.
    size_t s = size[labels[i]] > 1 ? score[labels[i]] : 1;
    // A pour that fills the tapped bottle sends it off full beside its glasses.
    if (fill[labels[i]] >= full) s += kGlassPortionWorth * NeighboursAmong(board[i], glasses);
    if (s > best) {
      best = s;
      chosen = board[i];
    }
  }
  for (BombTile* bomb : bombs) {
    size_t reach = static_cast<size_t>(std::max(bomb->TilesInReach(*manager->Formation), 0));
    if (reach > best) {
      best = reach;
      chosen = bomb;
    }
  }
  return chosen;
}

std::vector<NormalTile*> AutoPlayer::ChooseChain(engine::Engine& engine) {
  GameManager* manager = GameManager::Instance;
  if (!manager || !manager->Formation || !manager->TakesMoves()) return {};
  // The board must hold still: a chain is drawn through where the bottles are now.
  auto* handler = engine.FindObjectOfType<CollectionHandler>();
  if (handler && handler->IsResolving()) return {};

  engine::Input& input = engine.input();
  std::vector<NormalTile*> reachable;  // the pointer can rest on their middles
  for (NormalTile* bottle : manager->Formation->NormalTiles()) {
    engine::Vec3 at = bottle->transform().position();
    if (input.ObjectUnder(input.ScreenToWorld(input.WorldToScreen(at)).xy()) == &bottle->object()) {
      reachable.push_back(bottle);
    }
  }
  std::vector<NormalTile*> starts;  // a marked bottle joins only after the press clears the marks
  for (NormalTile* t : reachable) {
    if (!t->IsMarkedForCollection) starts.push_back(t);
  }
  if (starts.empty()) return {};
  bool rightwardsOnly = manager->Level && manager->Level->LevelAsInt == 1;

  if (strategy_ == AutoPlayStrategy::Random) {
    NormalTile* start = starts[static_cast<size_t>(random_.Range(static_cast<int>(starts.size())))];
    return ChainFrom(start, reachable, rightwardsOnly);
  }
  std::vector<NormalTile*> best;
  for (NormalTile* start : starts) {
    std::vector<NormalTile*> chain = ChainFrom(start, reachable, rightwardsOnly);
    if (chain.size() > best.size()) best = std::move(chain);
  }
  return best;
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
      return engine::BoardDistance(a->transform().position(), at) < engine::BoardDistance(b->transform().position(), at);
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
