#pragma once

#include "CommandLine.h"

namespace pourfall {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitAssets = 3;
constexpr int kExitOutput = 1;

// Sets up the engine, store, drawing and sound the options ask for, loads the
// first scene and runs frames until the window closes or the frame budget ends.
int RunGame(const Options& options);

}  // namespace pourfall
