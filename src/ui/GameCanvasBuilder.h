#pragma once

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace pourfall {

// The level's interface in the active scene: the top bar with the goals
// panel, the moves disc, level and currency labels and the settings button.
// Laid out from the 720 x 1280 reference, stretching with the screen's width.
engine::Object* BuildGameCanvas(engine::Engine& engine);

}  // namespace pourfall
