#pragma once

namespace pourfall::Enums {

enum class GameState { Playing = 0, Won = 1, Failed = 2 };

// While Locked, taps on liquid bottles are refused; only a pour locks it.
enum class InteractionState { Unlocked = 0, Locked = 1 };

// Why a level was lost: the moves ran out, or moves were left but no tap
// could do anything, now or after any shuffle.
enum class LossReason { None = 0, OutOfMoves = 1, NoMovePossible = 2 };

}  // namespace pourfall::Enums
