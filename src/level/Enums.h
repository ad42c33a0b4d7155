#pragma once

namespace pourfall::Enums {

enum class GameState { Playing = 0, Won = 1, Failed = 2 };

// While Locked, taps on liquid bottles are refused; only a pour locks it.
enum class InteractionState { Unlocked = 0, Locked = 1 };

}  // namespace pourfall::Enums
