#pragma once

#include <memory>

#include "engine/platform/Haptics.h"

namespace engine {

// The page's vibration (navigator.vibrate), each preset one pattern; null when
// the browser has none (desktop Safari, iOS), which leaves the game silent.
// Browsers ignore it before the player's first tap, and so do we. Built into
// the web build only.
std::unique_ptr<HapticsBackend> OpenBrowserHaptics();

}  // namespace engine
