#pragma once

namespace engine {
class Engine;
}

namespace pourfall {

struct Assets;

// Registers the game's shaders and templates by name; asset loading checks
// template names against them, so this comes first.
void RegisterTemplates();

// Registers the game's two scenes: "Start" (build index 0) and "MainLevel" (1).
// The assets must outlive the engine's use of them.
void RegisterScenes(engine::Engine& engine, const Assets& assets);

}  // namespace pourfall
