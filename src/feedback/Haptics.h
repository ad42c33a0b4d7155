#pragma once

#include <functional>

namespace pourfall {

// The vibration patterns a phone's haptics offer; None vibrates not at all.
enum class HapticPreset {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,
};

const char* ToString(HapticPreset preset);

// Where the game asks for a vibration. A device backend plugs in here; until
// one does, the first request of each preset is written to the log (at Info).
namespace Haptics {
using Backend = std::function<void(HapticPreset)>;
// An empty backend puts the log back.
void SetBackend(Backend backend);
void Play(HapticPreset preset);
}  // namespace Haptics

}  // namespace pourfall
