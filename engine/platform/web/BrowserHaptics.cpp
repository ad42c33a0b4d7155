#include "engine/platform/web/BrowserHaptics.h"

#include <emscripten.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/VibrationPattern.h"

namespace engine {
namespace {

// JavaScript, not C++: the formatter would split its operators.
// clang-format off
EM_JS(int, pourfall_can_vibrate, (), {
  return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});

// A refused vibration (no gesture yet, a frame without permission) is not the game's fault.
EM_JS(void, pourfall_vibrate, (const int* ms, int count), {
  var pattern = [];
  for (var i = 0; i < count; ++i) pattern.push(HEAP32[(ms >> 2) + i]);
  try {
    navigator.vibrate(pattern);
  } catch (e) {
  }
});
// clang-format on

class BrowserVibration final : public HapticsBackend {
 public:
  void Vibrate(HapticPattern pattern) override {
    const std::vector<int> ms = VibrationPattern(pattern);
    if (!ms.empty()) pourfall_vibrate(ms.data(), static_cast<int>(ms.size()));
  }
  std::string name() const override { return "navigator.vibrate"; }
};

}  // namespace

std::unique_ptr<HapticsBackend> OpenBrowserHaptics() {
  if (pourfall_can_vibrate() == 0) {
    Log::Info("haptics: this browser does not vibrate");
    return nullptr;
  }
  Log::Info("haptics: navigator.vibrate");
  return std::make_unique<BrowserVibration>();
}

}  // namespace engine
