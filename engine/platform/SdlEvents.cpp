/*
 * Drains SDL's event queue and turns what it finds into calls on the engine's input queue and
 * screen size. Mouse positions pass through ToScreen, while finger positions are scaled in the
 * loop, so both reach the input queue as engine pixels with y up. Nothing is kept between calls.
 */
#include "engine/platform/SdlEvents.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTarget.h"

namespace engine {
namespace {

// Window coordinates (points, y down) to engine screen pixels (y up); the two
// differ on high-density displays.
Vec2 ToScreen(Engine& engine, RenderTarget& target, float wx, float wy) {
  // Starting at 1 keeps the divisions below defined if SDL writes no size.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(target.sdlWindow(), &ww, &wh);
  // In a 400 x 300 window over an 800 x 600 screen, (100, 50) scales to (200, 100) and flips to
  // (200, 500).
  float sx = wx * static_cast<float>(engine.screenWidth()) / static_cast<float>(ww);
  float sy = wy * static_cast<float>(engine.screenHeight()) / static_cast<float>(wh);
  return {sx, static_cast<float>(engine.screenHeight()) - sy};
}

}  // namespace

bool PumpSdlEvents(Engine& engine, RenderTarget& target) {
  Input& input = engine.input();
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // The loop goes on after a quit, so events queued behind it are still delivered.
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        // The size comes from the target because the event carries window coordinates, not pixels.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) engine.SetScreenSize(target.width(), target.height());
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL can mirror touches as mouse events under this id; the finger cases queue those
        // touches already, so taking both would double them.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          input.QueuePointerDown(
              ToScreen(engine, target, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          input.QueuePointerUp(
              ToScreen(engine, target, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.QueuePointerMove(
              ToScreen(engine, target, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Touch positions are normalised to the window.
        Vec2 p{e.tfinger.x * static_cast<float>(engine.screenWidth()),
               (1 - e.tfinger.y) * static_cast<float>(engine.screenHeight())};
        if (e.type == SDL_FINGERDOWN) input.QueuePointerDown(p);
        if (e.type == SDL_FINGERUP) input.QueuePointerUp(p);
        if (e.type == SDL_FINGERMOTION) input.QueuePointerMove(p);
        break;
      }
      case SDL_KEYDOWN:
        if (!e.key.repeat) input.QueueKeyDown(static_cast<int>(e.key.keysym.sym));
        break;
      case SDL_KEYUP: input.QueueKeyUp(static_cast<int>(e.key.keysym.sym)); break;
      default: break;
    }
  }
  return open;
}

}  // namespace engine
