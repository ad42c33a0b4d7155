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
// hand pointers. While it is up every collider but the one to press is off.
// It closes on a tap anywhere (after a short real-time delay) or, when it
// names a collider, only when its tutorial calls Continue.
class TutorialCanvas : public engine::Component {
 public:
  static inline engine::Notification<> OnSpawned;
  // This canvas is closing (raised by Continue).
  engine::Notification<> OnDestroyed;

  float TapToContinueDelay = 0.5f;  // real seconds
  engine::Ref<TutorialHighlighter> highlighter;
  engine::Ref<engine::Object> textContainer;
  engine::Ref<engine::TextLabel> textMesh;
  const engine::Template* handPrefab = nullptr;

  // Positions in screen pixels; the highlight size in canvas units.
  void Initialize(engine::Collider2D* whatToPressToContinue, const std::string& text, float textYPos,
                  engine::Vec2 highlighterPos, engine::Vec2 highlighterSize,
                  const std::vector<engine::Vec2>& handPositions);
  void Continue();

  bool isClickAnywhereToContinue() const { return _isClickAnywhereToContinueTutorial; }
  // The collider it asks for; null for a tap-anywhere canvas.
  engine::Collider2D* whatToPress() const { return _whatToPress.get(); }
  // A tap anywhere would close it now.
  bool TakesTapAnywhere() const;

  // The canvases up now, oldest first: the bot follows them every frame
  // without searching the scene for them.
  static const std::vector<TutorialCanvas*>& Open();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  float ScreenToCanvas() const;

  float _timeSpawnedAt = 0;
  bool _isClickAnywhereToContinueTutorial = false;
  bool _closed = false;
  std::vector<engine::Ref<engine::Collider2D>> _allColliders;
  engine::Ref<engine::Collider2D> _whatToPress;
};

}  // namespace pourfall
