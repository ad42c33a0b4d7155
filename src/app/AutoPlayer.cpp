#include "app/AutoPlayer.h"

#include <algorithm>

#include "board/NormalTile.h"
#include "bombs/BombTile.h"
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
}

bool AutoPlayer::BeforeFrame(engine::Engine& engine) {
  PlayerTile* chosen = Choose(engine);
  if (!chosen) return false;
  engine.input().QueueTapAt(chosen->transform().position().xy());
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

}  // namespace pourfall
