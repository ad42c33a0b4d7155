#pragma once

#include "CommandLine.h"
#include "ExitCodes.h"

namespace pourfall {

// Sets up the engine, store, drawing and sound the options ask for, loads the
// first scene and runs frames until the window closes or the frame budget ends.
int RunGame(const Options& options);

}  // namespace pourfall
