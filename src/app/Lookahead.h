#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace pourfall {

class PlayerTile;

// A tile the bot could tap now, with what the greedy bot sees in it.
struct TapCandidate {
  PlayerTile* tile = nullptr;
  double worth = 0;
  bool pours = true;  // false for a bottle with no partner: the tap would change nothing
};

// Whether the last move has played out: the level is over or offers extra
// moves, or it takes a move with nothing in flight and every tile of the
// board has stood still for a few frames (gravity, spread passes and
// rockets done).
class MoveSettling {
 public:
  static constexpr int kStillFrames = 8;

  // Once per frame; true once the move has played out.
  bool Observe(engine::Engine& engine);
  void Reset();

 private:
  std::vector<engine::Vec3> last_;
  int still_ = 0;
};

// The lookahead bot's choice: each candidate that pours, or sets off a bomb,
// is tapped on an exact copy of the game (a forked process) and played until
// the move has settled; the best outcome wins: the level won, then more goal
// units met, then more moves left, then the greedy worth, then board order.
// Each frame of a trial is `dt` seconds. Nothing when no candidate can be
// tried (none pours, or this build cannot fork).
std::optional<size_t> BestByTrial(engine::Engine& engine, std::span<const TapCandidate> candidates, double dt);

}  // namespace pourfall
