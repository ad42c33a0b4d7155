#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}

namespace pourfall {

class NormalTile;

enum class AutoPlayStrategy { Random, Greedy };
std::optional<AutoPlayStrategy> ParseAutoPlayStrategy(std::string_view name);

// Whether the bottle would accept a tap now: the level is playing, unlocked
// and has moves, the bottle is neither empty nor full, has its controller and
// took no tap in the last 0.2 s (`lastTapAt`, game time; none: never).
// Mirrors the bottle's own rules, which it does not expose.
bool WouldAcceptTap(const NormalTile& bottle, std::optional<double> lastTapAt);

// A player for tests, soak runs and designers: while the level waits for a
// move it taps one bottle that would accept the tap, at the bottle's screen
// position through the input layer, like a person would.
//   Random: uniformly among the tappable bottles.
//   Greedy: the tappable bottle with the largest cluster (the first in board order on a tie).
// Its choices come from its own generator, so the game's draws stay the same
// whether the bot or a replay of its taps plays.
class AutoPlayer {
 public:
  AutoPlayer(AutoPlayStrategy strategy, uint64_t seed);

  // Before a frame: queues one tap when a bottle can take it. True if it tapped.
  bool BeforeFrame(engine::Engine& engine);
  // A new attempt: a new seed and no memory of earlier taps.
  void Restart(uint64_t seed);

 private:
  struct RecentTap {
    engine::Ref<NormalTile> bottle;
    double at;
  };
  std::optional<double> LastTapAt(const NormalTile* bottle) const;

  AutoPlayStrategy strategy_;
  engine::Random random_;
  std::vector<RecentTap> recent_;
};

}  // namespace pourfall
