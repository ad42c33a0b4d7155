#pragma once

namespace engine {
class AudioSystem;
class Engine;
}  // namespace engine

namespace pourfall {

// A played run stops on the frame its result is known, before the win sound
// (which waits for the win screen) or the lose sound has been heard. For a
// recording, this plays on in frames of `dt` until the last attempt's win or
// lose sound has started and played to its end, at most kLongestTail seconds.
// Returns the frames it ran.
inline constexpr double kLongestTail = 6;
long PlayOutResultSound(engine::Engine& engine, engine::AudioSystem& audio, double dt);

}  // namespace pourfall
