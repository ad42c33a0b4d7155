#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// The preset vibrations a game can ask for; None plays nothing.
enum class HapticPattern {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None
};

std::string_view HapticPatternName(HapticPattern pattern);

// Something that vibrates: a phone motor, a rumble pad, or nothing at all.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Vibrate(HapticPattern pattern) = 0;
  virtual std::string name() const = 0;
};

// Vibrates nothing and remembers the last kRemembered vibrations it was asked
// to play (tests, headless runs): a bot's run of thousands of attempts stays
// the size of one. The host's --log-haptics listener hears every one.
class SilentHaptics final : public HapticsBackend {
 public:
  static constexpr size_t kRemembered = 1024;
  void Vibrate(HapticPattern pattern) override {
    if (played_.size() == kRemembered) played_.erase(played_.begin());
    played_.push_back(pattern);
  }
  std::string name() const override { return "silent"; }
  // Oldest first.
  const std::vector<HapticPattern>& played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<HapticPattern> played_;
};

// SDL's haptic rumble on the first device that has it, else the rumble of the
// first game controller that has it; null when there is neither.
std::unique_ptr<HapticsBackend> OpenSdlHaptics();

// The engine's vibrations: one global switch and a backend (silent until the
// host gives it another). With the switch off nothing reaches the backend, so
// callers need not look at the player's setting themselves.
class Haptics final : public EngineService {
 public:
  explicit Haptics(Engine&) : backend_(std::make_unique<SilentHaptics>()) {}

  void SetEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void Play(HapticPattern pattern);

  void UseBackend(std::unique_ptr<HapticsBackend> backend) { backend_ = std::move(backend); }
  HapticsBackend& backend() { return *backend_; }
  // The silent backend's record; null when a real device plays.
  SilentHaptics* silent() { return dynamic_cast<SilentHaptics*>(backend_.get()); }
  // Told of every vibration that reaches the backend (the host's log).
  void SetListener(std::function<void(HapticPattern)> listener) { listener_ = std::move(listener); }

 private:
  bool enabled_ = true;
  std::unique_ptr<HapticsBackend> backend_;
  std::function<void(HapticPattern)> listener_;
};

}  // namespace engine
