#pragma once

namespace engine {

// How a track moves between two keyframes.
enum class Ease { Linear, In, Out, InOut };

// Maps a segment's linear progress t in [0, 1] to eased progress. Quadratic
// curves: soft enough for squash and fall without overshooting the keys.
constexpr float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::In: return t * t;
    case Ease::Out: return t * (2 - t);
    case Ease::InOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

}  // namespace engine
