#pragma once

namespace engine {
class Engine;
}

#include "app/ConsentService.h"

namespace pourfall {

struct Assets;

// What the start scene is told by the host.
struct StartupOptions {
  ConsentAnswer consent = ConsentAnswer::Skip;
  bool dev = false;  // a developer's run (see DevelopmentRun)
};

// Registers the game's shaders and templates by name; asset loading checks
// template names against them, so this comes first.
void RegisterTemplates();

// Registers the game's two scenes: "Start" (build index 0) and "MainLevel" (1).
// The assets must outlive the engine's use of them.
void RegisterScenes(engine::Engine& engine, const Assets& assets, StartupOptions startup = {});

}  // namespace pourfall
