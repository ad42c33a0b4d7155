#include "engine/platform/RealClock.h"

#include <SDL.h>

namespace engine {

double RealSeconds() {
  static const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / ticksPerSecond;
}

uint64_t RealClockTicks() { return SDL_GetPerformanceCounter(); }

void SleepFor(double seconds) {
#ifdef __EMSCRIPTEN__
  // The page's display refresh paces a browser's frames; waiting here would
  // only hold the page up.
  return;
#endif
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

std::optional<std::string> DriverThatDrawsNowhere() {
  // SDL falls back to video drivers that draw nowhere when there is no display;
  // a window there would run unseen until killed.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("none");
  const char* name = SDL_GetCurrentVideoDriver();
  std::string driver = name ? name : "none";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (driver == "offscreen" || driver == "dummy" || driver == "none") return driver;
  return std::nullopt;
}

}  // namespace engine
