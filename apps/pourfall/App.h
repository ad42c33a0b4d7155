#pragma once

#include <memory>
#include <optional>

#include "CommandLine.h"
#include "ExitCodes.h"

namespace engine {
class Engine;
}

namespace pourfall {

// One run of the game: sets up the engine, store, drawing and sound the
// options ask for and loads the first scene; then runs frame by frame, for a
// loop that belongs to the caller (a browser page owns its own).
class GameRun {
 public:
  explicit GameRun(const Options& options);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // One frame; false once the run is over (also when it ended before its
  // first frame), with its outputs written and exitCode() set.
  bool RunFrame();
  std::optional<int> exitCode() const;
  // Null when the run ended before the engine started.
  engine::Engine* engine();

  struct State;

 private:
  std::unique_ptr<State> s_;
};

// Runs the game until the window closes or the frame budget ends; the exit code.
int RunGame(const Options& options);

}  // namespace pourfall
