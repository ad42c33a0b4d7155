#pragma once

#include <vector>

#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "tutorials/TutorialCanvas.h"
#include "ui/LevelSceneFixture.h"

namespace pourfall::testing {

// The level scene with the real tutorial templates, and the ways a player
// meets a tutorial canvas.
class TutorialFixture : public LevelSceneFixture {
 protected:
  engine::Engine& e() { return host.engine(); }

  std::vector<TutorialCanvas*> Canvases() { return e().FindObjectsOfType<TutorialCanvas>(); }

  // A canvas put up as a tutorial does, asking for `press` or a tap anywhere.
  TutorialCanvas& OpenCanvas(engine::Collider2D* press = nullptr) {
    engine::Object* o = e().Instantiate(*engine::Templates::Find("TutorialCanvas"));
    auto* canvas = o->GetComponent<TutorialCanvas>();
    canvas->Initialize(press, "text", 500, {360, 640}, {100, 100}, {});
    return *canvas;
  }

  // A tap on the dark overlay, low on the screen, in the next frame.
  void TapOverlay() {
    const engine::Vec2 screen{e().screenWidth() * 0.5f, e().screenHeight() * 0.03f};
    e().input().QueuePointerDown(screen);
    e().input().QueuePointerUp(screen);
    host.Frames(1);
  }
};

}  // namespace pourfall::testing
