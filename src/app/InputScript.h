#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace pourfall {

// One scripted input: a press and release at a world point, `t` seconds of
// game time after the level scene loaded.
struct TimedTap {
  double t = 0;
  engine::Vec2 tap;
  bool operator==(const TimedTap&) const = default;
};

struct InputScriptResult {
  std::vector<TimedTap> taps;
  std::string error;  // names the file and the JSON pointer of the fault; empty when read
};

// The file format: [{"t": 1.25, "tap": [x, y]}, ...], times never decreasing.
InputScriptResult ParseInputScript(std::string_view text, const std::string& fileName);
InputScriptResult LoadInputScript(const std::filesystem::path& file);
// False with a message when the file cannot be written.
bool SaveInputScript(const std::filesystem::path& file, const std::vector<TimedTap>& taps, std::string& error);

// Feeds a script through the input layer, each tap in the first frame whose
// time since the level scene loaded reaches its `t`.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(std::vector<TimedTap> taps) : taps_(std::move(taps)) {}

  // Before a frame that will stand `nextFrameTime` seconds after the level
  // scene loaded: queues the taps due by then. Returns how many it queued.
  int QueueDue(engine::Engine& engine, double nextFrameTime);
  bool done() const { return next_ >= taps_.size(); }
  // Starts over, for a new load of the level scene.
  void Rewind() { next_ = 0; }

 private:
  std::vector<TimedTap> taps_;
  size_t next_ = 0;
};

// Writes down every press the input layer receives (from a window, a script
// or the bot) while enabled, as taps at the world point pressed.
class InputRecorder {
 public:
  // `sinceLoad` gives the current frame's seconds since the level scene loaded.
  InputRecorder(engine::Engine& engine, std::function<double()> sinceLoad);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  bool enabled = false;
  const std::vector<TimedTap>& taps() const { return taps_; }

 private:
  engine::Engine& engine_;
  int interceptor_ = 0;
  std::vector<TimedTap> taps_;
};

}  // namespace pourfall
