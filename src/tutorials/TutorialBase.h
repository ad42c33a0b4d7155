#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider2D;
}

namespace pourfall {

class TutorialCanvas;

// Stops game time and physics while a tutorial explains something.
void FreezeTutorialTime();
// Back to full speed, physics at its usual step.
void RestoreTutorialTime();

// What every tutorial has: its message and where the canvas shows it.
// Canvas points are screen pixels seen from the tutorial object (the
// overlay is drawn in screen space), so a tutorial at the origin uses them as
// they come from the camera.
class TutorialBase : public engine::Component {
 public:
  std::string text;
  float textYPos = 500;                // canvas units before scaling
  engine::Vec2 highlighterSize{0, 0};  // canvas units

 protected:
  // A world point through the main camera, then into this object's own space.
  engine::Vec2 CanvasPointFor(engine::Vec3 world) const;
  // The level's interface scale; 1 without a level.
  static float GameCanvasScale();
  // Puts the level's tutorial canvas up with this tutorial's text and
  // highlight size; null when the level has no canvas template.
  TutorialCanvas* ShowCanvas(engine::Collider2D* whatToPress, float textY, engine::Vec2 highlightAt,
                             const std::vector<engine::Vec2>& hands = {});
  // The same leaving several colliders on; with `handTracesPath` one hand
  // draws through the hand points instead of one hand at each.
  TutorialCanvas* ShowCanvas(const std::vector<engine::Collider2D*>& whatToPress, float textY, engine::Vec2 highlightAt,
                             const std::vector<engine::Vec2>& hands, bool handTracesPath);
};

}  // namespace pourfall
