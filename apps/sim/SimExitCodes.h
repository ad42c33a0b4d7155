/*
 * Gives each kind of ending of pourfall-sim its own exit number and pairs it with the sentence
 * shown to users. The run and merge steps return these constants and the help text prints the
 * table, so a new code needs both a constant and a row.
 */
#pragma once

#include <array>

#include "ExitCode.h"

namespace pourfall::sim {

// What pourfall-sim's exit status means; --help and README list this table.
constexpr int kExitOk = 0;
// Also returned when only a level's picture is missing and all figures are written.
constexpr int kExitOutput = 1;
constexpr int kExitUsage = 2;
constexpr int kExitAssets = 3;
constexpr int kExitWorker = 4;
constexpr int kExitShards = 5;
constexpr int kExitTuneMissed = 6;

inline constexpr std::array kExitCodes = {
    ExitCode{kExitOk, "every attempt was played and the outputs written"},
    ExitCode{kExitOutput, "an output file, a plot or a level's preview cannot be written"},
    ExitCode{kExitUsage, "the command line is wrong (an option, a --levels entry, a --shard, too few tune --attempts)"},
    ExitCode{kExitAssets, "the assets folder is missing or a level (or the --level-file) does not load"},
    ExitCode{kExitWorker, "a game process could not start, failed, or printed something other than results"},
    ExitCode{kExitShards, "merge: a shard folder is unreadable, from another run, repeated or missing"},
    ExitCode{kExitTuneMissed, "tune: a level could not be brought into the band (its line says why)"},
};

}  // namespace pourfall::sim
