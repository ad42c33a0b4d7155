#include "app/AutoPlayer.h"


#include "board/NormalTile.h"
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
  NormalTile* chosen = Choose(engine);
  if (!chosen) return false;
  engine.input().QueueTapAt(chosen->transform().position().xy());
  return true;
}

NormalTile* AutoPlayer::Choose(engine::Engine& engine) {
  GameManager* manager = GameManager::Instance;
  // Most frames belong to a move in flight: no bottle would take a tap, so the board is not read.
  if (!manager || !manager->Formation || !manager->TakesMoves()) return nullptr;
  engine::Input& input = engine.input();
  std::vector<NormalTile*> board = manager->Formation->NormalTiles();
  std::vector<size_t> tappable;  // indices into board
  for (size_t i = 0; i < board.size(); ++i) {
    NormalTile* bottle = board[i];
    if (!bottle->AcceptsTap()) continue;
    // The press must reach this bottle: its collider is on and nothing lies in front of it.
    engine::Vec2 screen = input.WorldToScreen(bottle->transform().position());
    if (input.ObjectUnder(input.ScreenToWorld(screen).xy()) != &bottle->object()) continue;
    tappable.push_back(i);
  }
  if (tappable.empty()) return nullptr;

  if (strategy_ == AutoPlayStrategy::Random) {
    return board[tappable[static_cast<size_t>(random_.Range(static_cast<int>(tappable.size())))]];
  }
  // Clusters run through every bottle on the board, tappable or not.
  std::vector<size_t> sizes = TileHelper::ClusterSizes(board);
  NormalTile* chosen = nullptr;
  size_t best = 0;
  for (size_t i : tappable) {
    if (sizes[i] > best) {
      best = sizes[i];
      chosen = board[i];
    }
  }
  return chosen;
}

}  // namespace pourfall
