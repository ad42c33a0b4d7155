#pragma once

namespace engine {

class Engine;
class RenderTarget;

// Moves pending SDL events into the engine's input queue: mouse and touch
// become the primary pointer (flipped to a bottom-left origin), keys keep their
// SDL key codes, and a resized window resizes the engine's screen. Returns
// false once the window was asked to close.
bool PumpSdlEvents(Engine& engine, RenderTarget& target);

}  // namespace engine
