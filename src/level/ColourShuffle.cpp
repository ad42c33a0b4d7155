#include "level/ColourShuffle.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "board/TileHelper.h"
#include "engine/core/Random.h"

namespace pourfall {
namespace {

// Random reassignments tried before one is made by hand.
constexpr int kDraws = 8;

// The first colour held by two bottles, if any.
const TileData* SharedColour(const std::vector<MoveBottle>& bottles) {
  for (size_t i = 0; i < bottles.size(); ++i) {
    if (!bottles[i].color) continue;
    for (size_t j = i + 1; j < bottles.size(); ++j) {
      if (bottles[j].color == bottles[i].color) return bottles[i].color;
    }
  }
  return nullptr;
}

// The first two bottles, in board order, that would pour if they shared a colour.
std::optional<std::pair<size_t, size_t>> PouringPair(const std::vector<MoveBottle>& bottles) {
  for (size_t i = 0; i < bottles.size(); ++i) {
    if (!bottles[i].tappable || !bottles[i].color) continue;
    for (size_t j = 0; j < bottles.size(); ++j) {
      if (j != i && bottles[j].color && engine::Distance(bottles[j].at, bottles[i].at) < TileHelper::kClusterRadius) {
        return std::pair{i, j};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

bool ShuffleCanMakeAPour(const std::vector<MoveBottle>& bottles) {
  return SharedColour(bottles) && PouringPair(bottles);
}

std::vector<const TileData*> ShuffledColours(const std::vector<MoveBottle>& bottles, engine::Random& random) {
  const TileData* shared = SharedColour(bottles);
  const std::optional<std::pair<size_t, size_t>> pair = PouringPair(bottles);
  if (!shared || !pair) return {};

  // Only bottles with a colour take part; any without keep none.
  std::vector<size_t> coloured;
  for (size_t i = 0; i < bottles.size(); ++i) {
    if (bottles[i].color) coloured.push_back(i);
  }
  std::vector<MoveBottle> board = bottles;
  for (int draw = 0; draw < kDraws; ++draw) {
    for (size_t k = coloured.size() - 1; k > 0; --k) {
      size_t other = static_cast<size_t>(random.Range(static_cast<int>(k + 1)));
      std::swap(board[coloured[k]].color, board[coloured[other]].color);
    }
    if (AnyPour(board)) break;
  }
  if (!AnyPour(board)) {
    // Unlucky draws: the shared colour goes onto the pair, by two swaps.
    auto holding = [&board, shared](size_t except) {
      for (size_t i = 0; i < board.size(); ++i) {
        if (i != except && board[i].color == shared) return i;
      }
      return except;
    };
    std::swap(board[pair->first].color, board[holding(pair->first)].color);
    std::swap(board[pair->second].color, board[holding(pair->first)].color);
  }
  std::vector<const TileData*> out;
  for (const MoveBottle& b : board) out.push_back(b.color);
  return out;
}

}  // namespace pourfall
