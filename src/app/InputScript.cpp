#include "app/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/input/Input.h"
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
  if (!doc.is_array()) return fail(json::json_pointer(), "wants a list of inputs [{\"t\": seconds, \"tap\": [x, y]}, ...]");
  double previous = 0;
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& entry = doc[i];
    const json::json_pointer at = json::json_pointer() / i;
    if (!entry.is_object()) return fail(at, "wants an object {\"t\": seconds, \"tap\": [x, y]}");
    for (const auto& [key, value] : entry.items()) {
      (void)value;
      if (key != "t" && key != "tap") return fail(at / key, "unknown field");
    }
    if (!entry.contains("t")) return fail(at / "t", "missing");
    if (!entry.contains("tap")) return fail(at / "tap", "missing");
    const json& t = entry["t"];
    if (!IsNumberIn(t, 0, kLatestTap)) {
      return fail(at / "t", "wants seconds of game time from 0 to " + Number(kLatestTap));
    }
    if (t.get<double>() < previous) return fail(at / "t", "earlier than the input before it");
    const json& tap = entry["tap"];
    if (!tap.is_array() || tap.size() != 2) return fail(at / "tap", "wants a world point [x, y]");
    for (size_t k = 0; k < 2; ++k) {
      if (!IsNumberIn(tap[k], -kFarthestTap, kFarthestTap)) {
        return fail(at / "tap" / k, "wants a number from " + Number(-kFarthestTap) + " to " + Number(kFarthestTap));
      }
    }
    previous = t.get<double>();
    r.taps.push_back({previous, {tap[0].get<float>(), tap[1].get<float>()}});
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
  for (const TimedTap& tap : taps) doc.push_back({{"t", tap.t}, {"tap", {tap.tap.x, tap.tap.y}}});
  return engine::WriteWholeFile(file, doc.dump(1) + '\n', error);
}

int InputScriptPlayer::QueueDue(engine::Engine& engine, double nextFrameTime) {
  int queued = 0;
  while (next_ < taps_.size() && taps_[next_].t <= nextFrameTime + kTimeTolerance) {
    engine.input().QueueTapAt(taps_[next_].tap);
    ++next_;
    ++queued;
  }
  return queued;
}

InputRecorder::InputRecorder(engine::Engine& engine, std::function<double()> sinceLoad) : engine_(engine) {
  // Never takes the press: it only listens.
  interceptor_ = engine.input().AddPressInterceptor([this, sinceLoad = std::move(sinceLoad)](engine::Vec2 screen) {
    if (enabled) taps_.push_back({sinceLoad(), engine_.input().ScreenToWorld(screen).xy()});
    return false;
  });
}

InputRecorder::~InputRecorder() { engine_.input().RemovePressInterceptor(interceptor_); }

}  // namespace pourfall
