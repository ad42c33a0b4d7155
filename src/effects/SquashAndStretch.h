#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pourfall {

// Stretches its object along its direction of motion, more the faster it
// moves, squashes it when a fast motion stops, and springs back to its
// shape. The motion is measured from the object's change of world position
// between frames (never from a rigid body), so a bottle moved by a fall, an
// animation or its jelly spring all count. The deformation multiplies the
// scale the object's animations give it, so the two never fight.
class SquashAndStretch : public engine::Component {
 public:
  struct Settings {
    float intensity = 0.02f;              // stretch per unit of speed (units per second)
    bool landEffect = true;               // squash when a fast motion stops
    engine::Vec2 maxScale{1.25f, 1.25f};  // largest factor per axis
    engine::Vec2 minScale{0.8f, 0.8f};    // smallest factor per axis
    float squashVelocityThreshold = 0;    // speed at or below which the object counts as stopped
    bool spring = true;                   // spring back through a damped oscillation, else follow directly
    float springDamping = 0.3f;           // damping ratio of that spring
    float springFrequency = 3;            // its oscillations per second
    float springSpeed = 10;               // per second: how fast the wanted shape follows the motion
  };

  // Speeds below this count as stopped, whatever the threshold: a resting
  // body on its spring never reads exactly zero.
  static constexpr float kRestSpeed = 0.05f;
  // A motion must have been at least this fast, in units per second, for its
  // stop to squash: a wobble turning round is not a landing.
  static constexpr float kLandingSpeed = 1.5f;
  // A deformation (and its rate) smaller than this is none.
  static constexpr float kRest = 0.001f;

  void Configure(const Settings& settings) {
    _settings = settings;
    _resting = false;
    Wake();
  }
  const Settings& settings() const { return _settings; }
  // The factor applied to each axis this frame (1, 1 at rest).
  engine::Vec2 Factor() const;

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  Settings _settings;
  bool _tracking = false;  // a position from an earlier frame is known
  engine::Vec2 _lastPosition;
  float _lastSpeed = 0;
  engine::Vec2 _lastDirection{0, 1};
  engine::Vec2 _wanted;  // the deformation the motion asks for, smoothed (0: none)
  engine::Vec2 _deform;  // the deformation shown: factor - 1 per axis
  engine::Vec2 _deformVelocity;
  engine::Vec3 _base{1, 1, 1};     // the scale without the deformation
  engine::Vec3 _written{1, 1, 1};  // what this component wrote last
  // The last frame ended still and undeformed at this world pose version: a
  // frame with no move and no scale from elsewhere would change nothing.
  bool _resting = false;
  uint64_t _restingAt = 0;
};

}  // namespace pourfall
