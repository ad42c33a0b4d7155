#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The machine's clock and display, for a host's own loop (the game's time
// comes from the engine's clock, never from here).

// Seconds on a steady clock with an arbitrary origin.
double RealSeconds();
// The raw count of that clock, which differs from run to run (an unseeded run's seed).
uint64_t RealClockTicks();
// Gives the processor away for about `seconds` (whole milliseconds).
void SleepFor(double seconds);

// The video driver's name when it draws nowhere (no display: offscreen,
// dummy or none); empty when windows can be seen. Ask before any window exists.
std::optional<std::string> DriverThatDrawsNowhere();

}  // namespace engine
