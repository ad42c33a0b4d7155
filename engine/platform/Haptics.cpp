/*
 * Forwards a vibration to the current backend unless the switch is off or the pattern is None,
 * then tells the listener, if one is set.
 */
#include "engine/platform/Haptics.h"

#include <array>

namespace engine {

std::string_view HapticPatternName(HapticPattern pattern) {
  // Indexed by the enum's value, so the order must match HapticPattern.
  static constexpr std::array<std::string_view, 10> kNames = {
      "selection",     "success",      "warning",      "failure",     "light impact",
      "medium impact", "heavy impact", "rigid impact", "soft impact", "none"};
  return kNames[static_cast<size_t>(pattern)];
}

void Haptics::Play(HapticPattern pattern) {
  if (!enabled_ || pattern == HapticPattern::None) return;
  backend_->Vibrate(pattern);
  if (listener_) listener_(pattern);
}

}  // namespace engine
