#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/input/Input.h"
#include "level/LevelState.h"
#include "util/FileText.h"
#include "util/JsonText.h"
#include "util/MessageText.h"

namespace pourfall {
namespace {

using nlohmann::json;

// Hand-written times like 1.25 may meet a frame that starts a hair earlier, in seconds.
constexpr double kTimeTolerance = 1e-4;
// A replay is a level or a few played in a row: a tap later than a day of game
// time would keep the run going for ever.
constexpr double kLatestTap = 24 * 60 * 60;
// World points are a few units from the board; this keeps them well within a float.
constexpr double kFarthestTap = 1e6;

bool IsNumberIn(const json& v, double min, double max) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  return d >= min && d <= max;  // false for NaN
}

std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

InputScriptResult ParseInputScript(std::string_view text, const std::string& fileName) {
  InputScriptResult r;
  auto fail = [&](const json::json_pointer& at, const std::string& what) {
    r.taps.clear();
    std::string pointer = PointerText(at);
    r.error = Printable(fileName, kMaxPointerBytes) + ": " + (pointer.empty() ? std::string("(root)") : pointer) +
              ": " + what;
    return r;
  };
  ParsedJson parsed = ParseJson(text);
  if (!parsed.issues.empty()) return fail(parsed.issues.front().at, parsed.issues.front().what);
  const json& doc = *parsed.value;
  if (!doc.is_array())
    return fail(json::json_pointer(), "wants a list of inputs [{\"t\": seconds, \"tap\": [x, y]}, ...]");
  double previous = 0;
  auto point = [&](const json& v, const json::json_pointer& at, engine::Vec2& out) -> bool {
    if (!v.is_array() || v.size() != 2) {
      fail(at, "wants a world point [x, y]");
      return false;
    }
    for (size_t k = 0; k < 2; ++k) {
      if (!IsNumberIn(v[k], -kFarthestTap, kFarthestTap)) {
        fail(at / k, "wants a number from " + Number(-kFarthestTap) + " to " + Number(kFarthestTap));
        return false;
      }
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  };
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& entry = doc[i];
    const json::json_pointer at = json::json_pointer() / i;
    if (!entry.is_object()) return fail(at, "wants an object {\"t\": seconds, \"tap\": [x, y]}");
    for (const auto& [key, value] : entry.items()) {
      (void)value;
      if (key != "t" && key != "tap" && key != "drag") return fail(at / key, "unknown field");
    }
    if (!entry.contains("t")) return fail(at / "t", "missing");
    bool isDrag = entry.contains("drag");
    if (isDrag && entry.contains("tap")) return fail(at / "drag", "an input is a tap or a drag, not both");
    if (!isDrag && !entry.contains("tap")) return fail(at / "tap", "missing (or a \"drag\")");
    const json& t = entry["t"];
    if (!IsNumberIn(t, 0, kLatestTap)) {
      return fail(at / "t", "wants seconds of game time from 0 to " + Number(kLatestTap));
    }
    if (t.get<double>() < previous) return fail(at / "t", "earlier than the input before it");
    TimedTap input;
    input.t = t.get<double>();
    if (isDrag) {
      const json& drag = entry["drag"];
      if (!drag.is_array() || drag.empty() || drag.size() > kMaxDragPoints) {
        return fail(at / "drag", "wants 1 to " + std::to_string(kMaxDragPoints) + " world points [[x, y], ...]");
      }
      input.drag.resize(drag.size());
      for (size_t k = 0; k < drag.size(); ++k) {
        if (!point(drag[k], at / "drag" / k, input.drag[k])) return r;
      }
      input.tap = input.drag.front();
    } else if (!point(entry["tap"], at / "tap", input.tap)) {
      return r;
    }
    previous = input.t;
    r.taps.push_back(std::move(input));
  }
  return r;
}

InputScriptResult LoadInputScript(const std::filesystem::path& file) {
  std::string error;
  std::optional<std::string> text = ReadFileText(file, error);
  if (!text) return {{}, Printable(file.string(), kMaxPointerBytes) + ": " + error};
  return ParseInputScript(*text, file.string());
}

bool SaveInputScript(const std::filesystem::path& file, const std::vector<TimedTap>& taps, std::string& error) {
  json doc = json::array();
  for (const TimedTap& tap : taps) {
    if (tap.drag.empty()) {
      doc.push_back({{"t", tap.t}, {"tap", {tap.tap.x, tap.tap.y}}});
      continue;
    }
    json points = json::array();
    for (engine::Vec2 p : tap.drag) points.push_back({p.x, p.y});
    doc.push_back({{"t", tap.t}, {"drag", std::move(points)}});
  }
  return engine::WriteWholeFile(file, doc.dump(1) + '\n', error);
}

int InputScriptPlayer::QueueDue(engine::Engine& engine, double nextFrameTime) {
  engine::Input& input = engine.input();
  if (dragStep_ > 0) {
    // One step of the drag under way: the next point, or the release after the last.
    const std::vector<engine::Vec2>& drag = taps_[next_].drag;
    if (dragStep_ < drag.size()) {
      input.QueuePointerMoveAt(drag[dragStep_++]);
    } else {
      input.QueuePointerUpAt(drag.back());
      dragStep_ = 0;
      ++next_;
    }
    return 1;
  }
  int queued = 0;
  while (next_ < taps_.size() && taps_[next_].t <= nextFrameTime + kTimeTolerance) {
    const TimedTap& due = taps_[next_];
    input.QueuePointerDownAt(due.tap);
    ++queued;
    if (!due.drag.empty()) {
      dragStep_ = 1;  // the rest on the frames to come
      break;
    }
    input.QueuePointerUpAt(due.tap);
    ++next_;
  }
  return queued;
}

InputRecorder::InputRecorder(engine::Engine& engine, std::function<double()> sinceLoad) : engine_(engine) {
  // Never takes the press: it only listens.
  interceptor_ = engine.input().AddPressInterceptor([this, sinceLoad = std::move(sinceLoad)](engine::Vec2 screen) {
    if (!enabled) return false;
    if (held_) taps_.push_back(*std::exchange(held_, std::nullopt));  // a press with no release between
    engine::Vec2 at = engine_.input().ScreenToWorld(screen).xy();
    held_ = TimedTap{sinceLoad(), at, {at}};
    pressFrame_ = engine_.time().frameCount();
    return false;
  });
}

void InputRecorder::FrameEnded() {
  if (!held_) return;
  engine::Input& input = engine_.input();
  bool pressFrame = engine_.time().frameCount() == pressFrame_;
  if (input.pointerHeld()) {
    // Where the pointer rested at the end of each frame after the press's own.
    if (!pressFrame) held_->drag.push_back(input.pointerWorldPosition().xy());
    return;
  }
  TimedTap done = *std::exchange(held_, std::nullopt);
  // A press held still is a tap where taps count; in the drawing mode its hold is a chain of one.
  bool still = std::all_of(done.drag.begin(), done.drag.end(), [&](engine::Vec2 p) { return p == done.tap; });
  LevelState* manager = LevelState::Instance;
  if (pressFrame || (still && (!manager || manager->TapsEnabled))) done.drag.clear();
  taps_.push_back(std::move(done));
}

InputRecorder::~InputRecorder() { engine_.input().RemovePressInterceptor(interceptor_); }

}  // namespace pourfall
