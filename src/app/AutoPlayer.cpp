#include "app/AutoPlayer.h"

#include <algorithm>

#include "board/NormalTile.h"
#include "bombs/BombTile.h"
#include "board/TileFormation.h"
#include "board/TileHelper.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "level/GameManager.h"

namespace pourfall {
namespace {

// Keeps the bot's stream apart from the game's, which is seeded alike.
constexpr uint64_t kStreamSalt = 0x9e3779b97f4a7c15ull;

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
  std::vector<size_t> sizes = TileHelper::ClusterSizes(board);
  PlayerTile* chosen = nullptr;
  size_t best = 0;
  for (size_t i : tappable) {
    if (sizes[i] > best) {
      best = sizes[i];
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
