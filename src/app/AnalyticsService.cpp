/*
 * Turns game events into JSON objects appended to an outbox, and turns stored events into JSON
 * Lines. Recording runs through Record, which checks consent, encodes each property along with its
 * type name and stores the dumped text. AnalyticsJsonLines later splices that text, unchanged,
 * into a line that starts with the sequence number, time and session.
 */
#include "app/AnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/store/StoreService.h"

namespace pourfall {
namespace {

using Json = nlohmann::ordered_json;

int64_t WallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The shortest decimal that reads back as the same float, so 0.2f is written
// 0.2 and not 0.20000000298023224.
double ShortestDecimal(float value) {
  char text[32];
  // Nine significant digits identify any finite float, so the loop needs no more. 16777216 fails
  // at six and seven digits and matches at eight.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  // Read as a double on purpose: going through float again would bring back the long tail when
  // widened.
  return std::strtod(text, nullptr);
}

struct Typed {
  Json value;
  const char* type;
};

Typed Encode(const AnalyticsValue& v) {
  // The cases follow the order of alternatives in AnalyticsValue; reorder one without the other
  // and std::get throws.
  switch (v.index()) {
    case 0: return {std::get<int32_t>(v), "int32"};
    case 1: return {std::get<uint32_t>(v), "uint32"};
    case 2: return {ShortestDecimal(std::get<float>(v)), "float"};
    case 3: return {std::get<bool>(v), "bool"};
    default: return {std::get<std::string>(v), "text"};
  }
}

// For example, 1500 gives 1970-01-01T00:00:01.500Z.
std::string IsoTime(int64_t ms) {
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char withMs[48];
  std::snprintf(withMs, sizeof withMs, "%s.%03dZ", text, static_cast<int>(ms % 1000));
  return withMs;
}

// A stored event's members as they were written, without the object's braces
// (empty for an empty object); nullopt when the text is no JSON object.
// Checked, not parsed again: the members keep their order, and the web build
// needs no second kind of JSON parser for it.
std::optional<std::string_view> Members(std::string_view body) {
  // accept takes any JSON value, with whitespace around it; the brace checks narrow that to an
  // object whose first and last characters can be cut off. The result points into body, which must
  // outlive it.
  if (body.size() < 2 || body.front() != '{' || body.back() != '}' || !nlohmann::json::accept(body))
    return std::nullopt;
  std::string_view members = body.substr(1, body.size() - 2);
  return members.find_first_not_of(" \t\r\n") == std::string_view::npos ? std::string_view() : members;
}

}  // namespace

AnalyticsService::AnalyticsService(engine::Engine& engine)
    : engine_(engine), outbox_(std::make_unique<engine::EventOutbox>("")), clock_(WallClockMs) {}

// Read afresh for each event, so a change of consent counts from the next one. A missing key reads
// as 0, which means no.
bool AnalyticsService::recording() const { return engine_.store().GetInt(kConsentKey, 0) == 1; }

void AnalyticsService::GameStarted(const std::string& levelName) {
  Record("game_started", "", {{"level_name", levelName}});
}

void AnalyticsService::GameFinished(bool levelComplete, float score, const std::string& levelName) {
  Record("game_finished", "", {{"level_complete", levelComplete}, {"score", score}, {"level_name", levelName}});
}

void AnalyticsService::CustomEvent(const std::string& name, const AnalyticsProperties& properties) {
  Record("custom", name, properties);
}

void AnalyticsService::Record(const std::string& kind, const std::string& name, const AnalyticsProperties& properties) {
  if (!recording()) return;
  Json body = {{"kind", kind}};
  if (kind == "custom") body["name"] = name;
  Json values = Json::object(), types = Json::object();
  // A repeated key overwrites its entry in both objects, so the last value and its type stay
  // paired.
  for (const auto& [key, value] : properties) {
    Typed typed = Encode(value);
    values[key] = std::move(typed.value);
    types[key] = typed.type;
  }
  body["properties"] = std::move(values);
  body["types"] = std::move(types);
  outbox_->Append(clock_(), kind == "custom" ? name : kind, body.dump());
}

std::string AnalyticsJsonLines(const std::vector<engine::OutboxEvent>& events) {
  std::string lines;
  for (const engine::OutboxEvent& e : events) {
    Json line = {{"seq", e.seq}, {"time", IsoTime(e.timeMs)}, {"session", e.session}};
    std::string text = line.dump();
    if (std::optional<std::string_view> members = Members(e.properties)) {
      // Goes in just before the closing brace: {"seq":1} and "kind":"custom" would become
      // {"seq":1,"kind":"custom"}. Empty members are skipped, as they would leave a stray comma.
      if (!members->empty()) text.insert(text.size() - 1, "," + std::string(*members));
    } else {
      line["kind"] = "unreadable";  // written by something else; kept, not guessed at
      line["name"] = e.name;
      text = line.dump();
    }
    lines += text + "\n";
  }
  return lines;
}

}  // namespace pourfall
