/*
 * Plays short vibrations through SDL, on a haptic device or, failing that, a game controller with
 * rumble motors. OpenSdlHaptics tries the two openers in that order and returns a backend or null.
 * Each opener starts its SDL subsystem and stops it again if no device fits. On success the
 * backend takes over both the device handle and that subsystem, and its destructor gives them
 * back.
 */
#include <SDL.h>

#include <array>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

namespace engine {
namespace {

// A rumble motor has one knob, so each preset becomes a strength and a length.
struct Pulse {
  float strength;  // 0 to 1
  Uint32 ms;
};

// Rows are picked by the numeric value of HapticPattern, so their order and count must follow that
// enum.
constexpr std::array<Pulse, 10> kPulses = {{
    {0.25f, 12},  // selection
    {0.6f, 60},   // success
    {0.7f, 90},   // warning
    {0.9f, 140},  // failure
    {0.3f, 20},   // light impact
    {0.55f, 30},  // medium impact
    {0.85f, 40},  // heavy impact
    {1.0f, 15},   // rigid impact
    {0.4f, 45},   // soft impact
    {0.0f, 0},    // none
}};

Pulse PulseFor(HapticPattern pattern) { return kPulses[static_cast<size_t>(pattern)]; }

class SdlHapticDevice final : public HapticsBackend {
 public:
  explicit SdlHapticDevice(SDL_Haptic* haptic) : haptic_(haptic) {}
  ~SdlHapticDevice() override {
    // The device has to be closed while its subsystem is still running. SDL counts subsystem
    // starts, so this undoes just the one from OpenHapticDevice.
    SDL_HapticClose(haptic_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  void Vibrate(HapticPattern pattern) override {
    Pulse p = PulseFor(pattern);
    SDL_HapticRumblePlay(haptic_, p.strength, p.ms);
  }
  std::string name() const override { return "SDL haptic"; }

 private:
  SDL_Haptic* haptic_;
};

class SdlControllerRumble final : public HapticsBackend {
 public:
  explicit SdlControllerRumble(SDL_GameController* pad) : pad_(pad) {}
  ~SdlControllerRumble() override {
    SDL_GameControllerClose(pad_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void Vibrate(HapticPattern pattern) override {
    Pulse p = PulseFor(pattern);
    // Both motors get the same level on SDL's 16-bit scale: 0.25 gives 16383 after the fraction is
    // dropped.
    auto level = static_cast<Uint16>(p.strength * 0xFFFF);
    SDL_GameControllerRumble(pad_, level, level, p.ms);
  }
  std::string name() const override { return "SDL controller rumble"; }

 private:
  SDL_GameController* pad_;
};

std::unique_ptr<HapticsBackend> OpenHapticDevice() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    // SDL plays a rumble only after SDL_HapticRumbleInit has succeeded, so a device that fails
    // either test is closed and the search goes on.
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      return std::make_unique<SdlHapticDevice>(haptic);
    }
    SDL_HapticClose(haptic);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return nullptr;
}

std::unique_ptr<HapticsBackend> OpenControllerRumble() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i) != SDL_TRUE) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (!pad) continue;
    if (SDL_GameControllerHasRumble(pad) == SDL_TRUE) return std::make_unique<SdlControllerRumble>(pad);
    SDL_GameControllerClose(pad);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  return nullptr;
}

}  // namespace

std::unique_ptr<HapticsBackend> OpenSdlHaptics() {
  std::unique_ptr<HapticsBackend> backend = OpenHapticDevice();
  if (!backend) backend = OpenControllerRumble();
  if (backend) Log::Info("haptics: " + backend->name());
  return backend;
}

}  // namespace engine
