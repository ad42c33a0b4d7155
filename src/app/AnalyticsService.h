#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/EventOutbox.h"

namespace pourfall {

// A property's value, with the type the event gives it.
using AnalyticsValue = std::variant<int32_t, uint32_t, float, bool, std::string>;
// Keys in the order the event built them.
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

// The game's analytics service: game started, game finished and named custom
// events, appended to the outbox in the player's file with a timestamp and a
// session number. Nothing is recorded unless the player allowed analytics
// ("AnalyticsConsent" stored as 1); nothing leaves the device. Each event is
// kept as one JSON object:
//   {"kind": "game_started" | "game_finished" | "custom", "name": (custom only),
//    "properties": {key: value, ...}, "types": {key: "int32" | "uint32" | "float" | "bool" | "text", ...}}
class AnalyticsService final : public engine::EngineService {
 public:
  static constexpr const char* kConsentKey = "AnalyticsConsent";

  explicit AnalyticsService(engine::Engine& engine);

  void GameStarted(const std::string& levelName);
  void GameFinished(bool levelComplete, float score, const std::string& levelName);
  void CustomEvent(const std::string& name, const AnalyticsProperties& properties);

  // Whether the stored consent lets events be recorded now.
  bool recording() const;
  // The outbox (in memory until the host gives the player's file).
  void UseOutbox(std::unique_ptr<engine::EventOutbox> outbox) { outbox_ = std::move(outbox); }
  engine::EventOutbox& outbox() { return *outbox_; }
  // Milliseconds since 1970 (UTC) for each event's timestamp; the wall clock unless set.
  void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

 private:
  void Record(const std::string& kind, const std::string& name, const AnalyticsProperties& properties);

  engine::Engine& engine_;
  std::unique_ptr<engine::EventOutbox> outbox_;
  std::function<int64_t()> clock_;
};

// The outbox as JSON Lines, oldest first: one object per event with "seq",
// "time" (UTC, ISO 8601 with milliseconds), "session", then the event's own
// members.
std::string AnalyticsJsonLines(const std::vector<engine::OutboxEvent>& events);

}  // namespace pourfall
