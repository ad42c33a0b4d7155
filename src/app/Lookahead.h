#pragma once

#include <functional>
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
  bool pours = true;   // false for a bottle with no partner: the tap would change nothing
  size_t cluster = 0;  // taps of one cluster pour the same bottles; a bomb has one of its own
};

// Whether the last move has played out: the level is over or offers extra
// moves, or it takes a move with nothing in flight and every tile of the
// board and every bomb (a helicopter flies off the board) has stood still
// for a while (gravity, spread passes, rockets and flights done).
class MoveSettling {
 public:
  // Longer than a disco ball's pause before its shots.
  static constexpr int kStillFrames = 24;

  // Once per frame; true once the move has played out.
  bool Observe(engine::Engine& engine);
  void Reset();

 private:
  std::vector<engine::Vec3> last_;
  int still_ = 0;
};

// A move to try: a tap, or a chain drawn through bottles.
struct TrialMove {
  std::vector<engine::Vec2>
      path;          // world points; one: a tap; more: pressed at the first, a frame at each, released at the last
  double worth = 0;  // greedy's, for ties
  size_t group = 0;  // moves of one group act on the same tiles (taps of one cluster)
};

// What decides between two trials that both win or both do not.
enum class TrialOrder {
  GoalsFirst,  // goal units met, then moves left, then greedy's worth: taps
  WorthFirst,  // greedy's worth, then goal units and moves: chains, whose length
               // sets up the next ones more than one chain's goals do
};

// What the bot does between a trial's frames before it looks for the move's
// end, as it would in the game itself: true when it took that frame in hand
// (a tutorial asking for a tap), so the move does not count as settled then.
using BetweenTrialFrames = std::function<bool()>;

// The moves the bot would try on the board as it stands now.
using NextTrialMoves = std::function<std::vector<TrialMove>()>;

// How trials are played and compared.
struct TrialRules {
  double dt = 1.0 / 60;  // seconds per frame of a trial
  TrialOrder order = TrialOrder::GoalsFirst;
  BetweenTrialFrames between;
  // With one move to go after the trial's, the best few trials each try
  // every move that follows and answer with the best of those, so the last
  // two moves are chosen together. Left empty: one move ahead only.
  NextTrialMoves next;
};

// The lookahead bot's choice: each move is played on an exact copy of the
// game (a forked process) until it has settled; the best outcome wins: the
// level won, then as the rules' order says, then the order given. With many
// moves to go only a few moves are played: by greedy's worth, the best of
// each group first. Nothing when there is no move, no trial answered, or
// this build cannot fork.
std::optional<size_t> BestByTrial(engine::Engine& engine, std::span<const TrialMove> moves, const TrialRules& rules);

}  // namespace pourfall
