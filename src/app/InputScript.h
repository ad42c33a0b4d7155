#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace pourfall {

// One scripted input, `t` seconds of game time after the level scene loaded:
// a press and release at a world point (`tap`), or a drag: a press at its
// first point, the pointer at each further point one frame after the other,
// and the release one frame after the last point.
struct TimedTap {
  double t = 0;
  engine::Vec2 tap;                // a tap's point; a drag's first point
  std::vector<engine::Vec2> drag;  // empty for a tap
  bool operator==(const TimedTap&) const = default;
};

struct InputScriptResult {
  std::vector<TimedTap> taps;
  std::string error;  // names the file and the JSON pointer of the fault; empty when read
};

// The file format: [{"t": 1.25, "tap": [x, y]}, {"t": 3, "drag": [[x, y], ...]}, ...],
// times never decreasing; a drag holds 1 to kMaxDragPoints points.
constexpr size_t kMaxDragPoints = 100000;
InputScriptResult ParseInputScript(std::string_view text, const std::string& fileName);
InputScriptResult LoadInputScript(const std::filesystem::path& file);
// False with a message when the file cannot be written.
bool SaveInputScript(const std::filesystem::path& file, const std::vector<TimedTap>& taps, std::string& error);

// Feeds a script through the input layer, each input in the first frame whose
// time since the level scene loaded reaches its `t`. A drag takes one frame
// per point and one for the release; inputs due meanwhile wait for it.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(std::vector<TimedTap> taps) : taps_(std::move(taps)) {}

  // Before a frame that will stand `nextFrameTime` seconds after the level
  // scene loaded: queues the inputs (or the drag step) due by then. Returns
  // how many pointer events it queued.
  int QueueDue(engine::Engine& engine, double nextFrameTime);
  bool done() const { return next_ >= taps_.size(); }
  // Starts over, for a new load of the level scene.
  void Rewind() {
    next_ = 0;
    dragStep_ = 0;
  }

 private:
  std::vector<TimedTap> taps_;
  size_t next_ = 0;
  size_t dragStep_ = 0;  // within taps_[next_] when it is a drag under way: the next point
};

// Writes down every press the input layer receives (from a window, a script
// or the bot) while enabled: a press released on its own frame, or held still
// where taps count, as a tap at the world point pressed; any other as a drag
// through the pointer's world point at the end of every frame it was held.
class InputRecorder {
 public:
  // `sinceLoad` gives the current frame's seconds since the level scene loaded.
  InputRecorder(engine::Engine& engine, std::function<double()> sinceLoad);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  bool enabled = false;
  const std::vector<TimedTap>& taps() const { return taps_; }
  // After each frame: follows a held press and writes it down once released.
  void FrameEnded();

 private:
  engine::Engine& engine_;
  int interceptor_ = 0;
  std::vector<TimedTap> taps_;
  std::optional<TimedTap> held_;  // a press not yet released, its points so far
  uint64_t pressFrame_ = 0;
};

}  // namespace pourfall
