#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
class Object;
class TextLabel;
struct Template;
}  // namespace engine

namespace pourfall {

class TutorialHighlighter;

// The overlay a tutorial explains through: dark around a hole, a text box,
// hand pointers. While it is up every collider but the ones to press is off.
// It closes on a tap anywhere (after a short real-time delay) or, when it
// names colliders, only when its tutorial calls Continue.
//
// One is shown at a time: a canvas opened while another is up waits, hidden
// and touching no collider, and is shown when the earlier ones have closed.
// Its text box keeps inside the screen below the top bar, and off the hole.
class TutorialCanvas : public engine::Component {
 public:
  // Raised when a canvas is shown to the player (its first frame, or its turn).
  static inline engine::Notification<> OnSpawned;
  // This canvas is closing (raised by Continue).
  engine::Notification<> OnDestroyed;

  float TapToContinueDelay = 0.5f;  // real seconds
  engine::Ref<TutorialHighlighter> highlighter;
  engine::Ref<engine::Object> textContainer;
  engine::Ref<engine::TextLabel> textMesh;
  const engine::Template* handPrefab = nullptr;
  // Set before Initialize: one hand that keeps drawing through the hand
  // positions in order, in place of one hand at each.
  bool handTracesPath = false;

  // Positions in screen pixels; the highlight size in canvas units.
  void Initialize(engine::Collider2D* whatToPressToContinue, const std::string& text, float textYPos,
                  engine::Vec2 highlighterPos, engine::Vec2 highlighterSize,
                  const std::vector<engine::Vec2>& handPositions);
  // The same, leaving several colliders on (a chain to draw).
  void Initialize(const std::vector<engine::Collider2D*>& whatToPress, const std::string& text, float textYPos,
                  engine::Vec2 highlighterPos, engine::Vec2 highlighterSize,
                  const std::vector<engine::Vec2>& handPositions);
  void Continue();

  bool isClickAnywhereToContinue() const { return _isClickAnywhereToContinueTutorial; }
  // The collider it asks for (the first, when it names several); null for a
  // tap-anywhere canvas.
  engine::Collider2D* whatToPress() const { return _whatToPress.empty() ? nullptr : _whatToPress.front().get(); }
  // Every collider it leaves on, in the order given.
  std::vector<engine::Collider2D*> collidersToPress() const;
  // A tap anywhere would close it now.
  bool TakesTapAnywhere() const;
  // Up on the screen, rather than waiting for an earlier canvas to close.
  bool shown() const { return _shown; }

  // The canvas shown now (at most one), oldest first: the bot follows it every
  // frame without searching the scene.
  static const std::vector<TutorialCanvas*>& Open();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  struct Request {
    std::string text;
    float textYPos = 0;
    engine::Vec2 highlighterPos, highlighterSize;
    std::vector<engine::Vec2> handPositions;
  };

  float ScreenToCanvas() const;
  // Switches the colliders, fills in the text, hands and hole: the canvas is up.
  void Show();
  void MarkShown();
  void ShowNextWaiting();
  void SetChildrenActive(bool active);

  Request _request;
  float _timeSpawnedAt = 0;
  bool _isClickAnywhereToContinueTutorial = false;
  bool _closed = false;
  bool _shown = false;
  std::vector<engine::Ref<engine::Collider2D>> _allColliders;
  std::vector<engine::Ref<engine::Collider2D>> _whatToPress;
};

}  // namespace pourfall
