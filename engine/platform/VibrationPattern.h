#pragma once

#include <vector>

#include "engine/platform/Haptics.h"

namespace engine {

// A preset as a vibration motor without a strength knob plays it: milliseconds
// of vibration and of pause, alternating, starting and ending with vibration
// (a browser's navigator.vibrate takes exactly this). A weaker preset is a
// shorter buzz, a firmer one a longer buzz or a second pulse; None is empty.
std::vector<int> VibrationPattern(HapticPattern pattern);

}  // namespace engine
