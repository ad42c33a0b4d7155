#pragma once

namespace engine {
class Engine;
}

namespace pourfall {

// A scene that shows the presentation layer until the level scenes exist:
// bottles at several fill levels and tilts, a label, a button with a sound.
void BuildDemoScene(engine::Engine& engine);

}  // namespace pourfall
