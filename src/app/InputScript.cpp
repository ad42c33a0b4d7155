#include "app/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/input/Input.h"

namespace pourfall {
namespace {

using nlohmann::json;

// Hand-written times like 1.25 may meet a frame that starts a hair earlier, in seconds.
constexpr double kTimeTolerance = 1e-4;

bool IsFiniteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

InputScriptResult ParseInputScript(std::string_view text, const std::string& fileName) {
  InputScriptResult r;
  auto fail = [&](const std::string& pointer, const std::string& what) {
    r.taps.clear();
    r.error = fileName + ": " + (pointer.empty() ? std::string("(root)") : pointer) + ": " + what;
    return r;
  };
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    return fail("", std::string("not JSON: ") + e.what());
  }
  if (!doc.is_array()) return fail("", "wants a list of inputs [{\"t\": seconds, \"tap\": [x, y]}, ...]");
  double previous = 0;
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& entry = doc[i];
    // Built by appending: g++ 12 warns falsely on "literal" + std::string here.
    std::string at = "/";
    at.append(std::to_string(i));
    if (!entry.is_object()) return fail(at, "wants an object {\"t\": seconds, \"tap\": [x, y]}");
    for (const auto& [key, value] : entry.items()) {
      (void)value;
      if (key != "t" && key != "tap") return fail(at + "/" + key, "unknown field");
    }
    if (!entry.contains("t")) return fail(at + "/t", "missing");
    if (!entry.contains("tap")) return fail(at + "/tap", "missing");
    const json& t = entry["t"];
    if (!IsFiniteNumber(t) || t.get<double>() < 0) return fail(at + "/t", "wants seconds, 0 or more");
    if (t.get<double>() < previous) return fail(at + "/t", "earlier than the input before it");
    const json& tap = entry["tap"];
    if (!tap.is_array() || tap.size() != 2) return fail(at + "/tap", "wants a world point [x, y]");
    for (size_t k = 0; k < 2; ++k) {
      if (!IsFiniteNumber(tap[k])) return fail(at + "/tap/" + std::to_string(k), "wants a number");
    }
    previous = t.get<double>();
    r.taps.push_back({previous, {tap[0].get<float>(), tap[1].get<float>()}});
  }
  return r;
}

InputScriptResult LoadInputScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {{}, file.string() + ": cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  return ParseInputScript(text.str(), file.string());
}

bool SaveInputScript(const std::filesystem::path& file, const std::vector<TimedTap>& taps, std::string& error) {
  json doc = json::array();
  for (const TimedTap& tap : taps) doc.push_back({{"t", tap.t}, {"tap", {tap.tap.x, tap.tap.y}}});
  return engine::WriteWholeFile(file, doc.dump(1) + '\n', error);
}

int InputScriptPlayer::QueueDue(engine::Engine& engine, double nextFrameTime) {
  int queued = 0;
  while (next_ < taps_.size() && taps_[next_].t <= nextFrameTime + kTimeTolerance) {
    engine::Vec2 screen = engine.input().WorldToScreen({taps_[next_].tap, 0});
    engine.input().QueuePointerDown(screen);
    engine.input().QueuePointerUp(screen);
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
