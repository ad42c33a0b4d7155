/*
 * Sends each vibration request to the installed device backend, or notes it in the log when there
 * is none. SetBackend and Play share one process-wide backend slot, so a newly set backend takes
 * effect from the next Play on.
 */
#include "feedback/Haptics.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace pourfall {
namespace {

// A function-local static is built on first use, so code that runs during static initialisation
// can already set or play.
Haptics::Backend& CurrentBackend() {
  static Haptics::Backend backend;
  return backend;
}

}  // namespace

const char* ToString(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection:
      return "selection";
    case HapticPreset::Success:
      return "success";
    case HapticPreset::Warning:
      return "warning";
    case HapticPreset::Failure:
      return "failure";
    case HapticPreset::LightImpact:
      return "light impact";
    case HapticPreset::MediumImpact:
      return "medium impact";
    case HapticPreset::HeavyImpact:
      return "heavy impact";
    case HapticPreset::RigidImpact:
      return "rigid impact";
    case HapticPreset::SoftImpact:
      return "soft impact";
    case HapticPreset::None:
      return "none";
  }
  // Reached only by a value cast from outside the enumerators; the switch has no default, so
  // compilers can warn about an unhandled preset.
  return "none";
}

void Haptics::SetBackend(Backend backend) { CurrentBackend() = std::move(backend); }

void Haptics::Play(HapticPreset preset) {
  if (Backend& backend = CurrentBackend()) {
    backend(preset);
    return;
  }
  // A move can vibrate a dozen times: the log names each preset once.
  static bool logged[static_cast<int>(HapticPreset::None) + 1] = {};
  // The preset is the array index, which relies on None staying the last enumerator.
  bool& once = logged[static_cast<int>(preset)];
  if (once) return;
  once = true;
  engine::Log::Info(std::string("haptic: ") + ToString(preset) + " (no haptics device; later requests of it not logged)");
}

}  // namespace pourfall
