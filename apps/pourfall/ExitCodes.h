/*
 * Gives each exit status a name and pairs it with the sentence that explains it. Code that ends a
 * run returns the constants; the table serves whatever prints their meaning.
 */
#pragma once

#include <array>

#include "ExitCode.h"

namespace pourfall {

// What the program's exit status means; --help and README list this table.
constexpr int kExitOk = 0;
constexpr int kExitOutput = 1;
constexpr int kExitUsage = 2;
constexpr int kExitAssets = 3;
constexpr int kExitNoDisplay = 4;
constexpr int kExitReplayCut = 5;

// The size is deduced from the entries, which stand in rising order from 0 to 5. A new status
// needs both a constant above and an entry here.
inline constexpr std::array kExitCodes = {
    ExitCode{kExitOk, "the run ended as asked (window closed, frames played, bot or replay done)"},
    ExitCode{kExitOutput,
             "a --screenshot, --record, --dump, --record-audio, --analytics-export, --preview or --icons file "
             "cannot be written, or a level of the preview or an icon drawn"},
    ExitCode{kExitUsage, "the command line, the --input file, the --level-id or the --level-file is wrong"},
    ExitCode{kExitAssets, "the assets folder is missing or has problems"},
    ExitCode{kExitNoDisplay, "no display to open a window on (use --headless)"},
    ExitCode{kExitReplayCut, "a replay without --frames was stopped at its frame cap"},
};

}  // namespace pourfall
