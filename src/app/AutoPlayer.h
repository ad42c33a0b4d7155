#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/Lookahead.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}

namespace pourfall {

class NormalTile;
class PlayerTile;

enum class AutoPlayStrategy { Random, Greedy, Lookahead };
std::optional<AutoPlayStrategy> ParseAutoPlayStrategy(std::string_view name);

// A player for tests, soak runs and designers: while the level waits for a
// move it taps one bottle or bomb whose tap rules accept a tap, at its screen
// position through the input layer, like a person would.
//   Random: uniformly among the tappable bottles and bombs.
//   Greedy: the tappable tile that does most: a bottle by its pour, one for
//   each bottle of its cluster, more for each layer those bottles knock off
//   the layered tiles beside them, each hit on a counting tile beside them,
//   each cube of their colour beside them and each egg above them, and more
//   again for each glass beside the tapped bottle when the pour fills it; a
//   bomb by the tiles its explosion reaches (the first in board order on a tie).
//   Lookahead: once the last move has settled, tappable tiles that pour or
//   explode are tried on forked copies of the game and the best outcome is
//   tapped (see BestByTrial): won, goal units met, moves left, eggs brought
//   down; early in a level only a few, greedy's best of each cluster first;
//   with two moves to go the last two are chosen together.
//   Greedy's choice when none can be tried.
// In a level played by drawing chains it sets off the bomb it would tap,
// as above, and otherwise drags, once the last move has settled: from a
// bottle through neighbours of its colour (any neighbour when it has none),
// a frame per bottle, then releases.
//   Random: from a random bottle, each step to a random such neighbour.
//   Greedy: the longest such chain, each step to the nearest neighbour.
//   Lookahead: greedy's chain from each bottle, each tried on a forked copy
//   of the game as a tap is, the longest first after a win (TrialOrder);
//   greedy's longest when none can be tried.
// While a tutorial canvas is up it only does what the canvas asks: draws a
// chain as above when it leaves several bottles on, presses the one collider
// left on, or taps the overlay once the canvas takes a tap; and it waits
// while a tile's introduction is about to come up.
// Its choices come from its own generator, so the game's draws stay the same
// whether the bot or a replay of its taps plays.
class AutoPlayer {
 public:
  AutoPlayer(AutoPlayStrategy strategy, uint64_t seed);

  // Before a frame: queues one tap when a bottle can take it, or one step of
  // a drag. True if it queued anything.
  bool BeforeFrame(engine::Engine& engine);
  // The tile this player would tap now, or null when none can take a tap.
  PlayerTile* Choose(engine::Engine& engine);
  // The chain this player would draw now, first bottle first; empty when the
  // level takes no chain now.
  std::vector<NormalTile*> ChooseChain(engine::Engine& engine);
  // Whether a player could make a move now (the board's HasPossibleMove);
  // always in a level played by drawing chains (a chain of one bottle is a
  // move there) and while a tutorial canvas is up.
  static bool MovePossible();
  // A new attempt: a new seed.
  void Restart(uint64_t seed);
  // Seconds of the frames to come, for the lookahead's trials to match them.
  void SetFrameSeconds(double dt) { frameSeconds_ = dt; }

 private:
  // Where chains can be drawn now: bottles the pointer reaches, and those a chain may start at.
  struct ChainBoard {
    std::vector<NormalTile*> reachable;
    std::vector<NormalTile*> starts;  // a marked bottle joins only after the press clears the marks
    bool rightwardsOnly = false;
  };
  // The lookahead's moves, with what each would tap or draw.
  struct TapTrials {
    std::vector<TrialMove> moves;
    std::vector<PlayerTile*> tiles;
  };
  struct ChainTrials {
    std::vector<TrialMove> moves;
    std::vector<std::vector<NormalTile*>> chains;
  };

  // What the bot does between a trial's frames: follows a tutorial as in the game.
  static BetweenTrialFrames TrialTutorials(engine::Engine& engine);
  static TapTrials TapTrialsFrom(const std::vector<TapCandidate>& candidates);
  ChainTrials ChainTrialsFrom(const ChainBoard& board);
  // The lookahead's chain; nothing when no trial could be played.
  std::optional<std::vector<NormalTile*>> BestChainByTrial(engine::Engine& engine, const ChainBoard& board);
  // Every tappable bottle and bomb, in board order, with greedy's worth.
  std::vector<TapCandidate> Candidates(engine::Engine& engine);
  // Nothing while the level takes no chain or the board is moving.
  static std::optional<ChainBoard> ChainBoardNow(engine::Engine& engine);
  // The chain from `start`, greedily or at random by the strategy.
  std::vector<NormalTile*> ChainFrom(NormalTile* start, const std::vector<NormalTile*>& reachable, bool rightwardsOnly);

  AutoPlayStrategy strategy_;
  engine::Random random_;
  std::vector<engine::Vec2> drag_;  // world points of the drag under way
  size_t dragStep_ = 0;             // the next of them; drag_.size() means the release
  MoveSettling settling_;           // lookahead: taps only once the last move has played out
  double frameSeconds_ = 1.0 / 60;
};

}  // namespace pourfall
