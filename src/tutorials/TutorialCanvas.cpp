/*
 * Shows a tutorial's message and controls what can be tapped meanwhile. Initialize turns off the
 * colliders and, if one is to be pressed, turns that one back on; otherwise a tap anywhere closes
 * the canvas after a delay. Both ways end in Continue, which turns the colliders on and tells
 * listeners before the object goes.
 */
#include "tutorials/TutorialCanvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "tutorials/TutorialHighlighter.h"

namespace pourfall {
namespace {

constexpr float kTextMargin = 24;  // canvas units

// Holds pointers without owning them; OnEnable adds and OnDisable removes, so no entry outlives
// its canvas.
std::vector<TutorialCanvas*>& OpenCanvases() {
  static std::vector<TutorialCanvas*> open;
  return open;
}

}  // namespace

const std::vector<TutorialCanvas*>& TutorialCanvas::Open() { return OpenCanvases(); }

void TutorialCanvas::OnEnable() { OpenCanvases().push_back(this); }

void TutorialCanvas::OnDisable() { std::erase(OpenCanvases(), this); }

// The factor from pixels to canvas units: a scale of 2 gives 0.5. A missing or zero scale gives 1,
// which avoids dividing by zero.
float TutorialCanvas::ScreenToCanvas() const {
  auto* rt = GetComponent<engine::RectTransform>();
  const float scale = rt ? rt->scaleFactor() : 1.0f;
  return scale > 0 ? 1.0f / scale : 1.0f;
}

void TutorialCanvas::Initialize(engine::Collider2D* whatToPressToContinue, const std::string& text, float textYPos,
                                engine::Vec2 highlighterPos, engine::Vec2 highlighterSize,
                                const std::vector<engine::Vec2>& handPositions) {
  // Disabled colliders too: closing turns on everything found here.
  for (engine::Collider2D* c : engine().FindObjectsOfType<engine::Collider2D>()) {
    // Kept as references that can go null, since a collider may be destroyed while the canvas is
    // up; Continue skips those.
    _allColliders.emplace_back(c);
    c->SetEnabled(false);
  }
  if (whatToPressToContinue) {
    // Must come after the loop, which has just turned this one off too.
    whatToPressToContinue->SetEnabled(true);
    _whatToPress = whatToPressToContinue;
  } else {
    _isClickAnywhereToContinueTutorial = true;
  }

  const float toCanvas = ScreenToCanvas();
  if (textMesh) textMesh->text = text;
  if (textContainer) {
    if (auto* rt = textContainer->GetComponent<engine::RectTransform>()) {
      rt->anchoredPosition.y = textYPos * toCanvas;
      // A tall narrow screen has a narrower canvas: keep a margin on each side.
      if (auto* canvas = rt->canvas()) rt->sizeDelta.x = std::min(rt->sizeDelta.x, canvas->size().x - 2 * kTextMargin);
    }
  }
  for (engine::Vec2 point : handPositions) {
    if (!handPrefab) break;
    engine::Object* hand = engine().Instantiate(*handPrefab, &object());
    if (auto* rt = hand->GetComponent<engine::RectTransform>()) rt->anchoredPosition = point * toCanvas;
  }
  if (highlighter) highlighter->Initialize(highlighterPos, highlighterSize);
}

void TutorialCanvas::OnStart() {
  OnSpawned.Raise();
  // Unscaled, because tutorials set the time scale to 0 and the delay would otherwise never pass.
  _timeSpawnedAt = engine().time().unscaledTime();
}

// The start check matters because the spawn time is not set until OnStart.
bool TutorialCanvas::TakesTapAnywhere() const {
  return _isClickAnywhereToContinueTutorial && started() && !_closed &&
         engine().time().unscaledTime() > _timeSpawnedAt + TapToContinueDelay;
}

void TutorialCanvas::OnUpdate() {
  if (TakesTapAnywhere() && engine().input().pointerDown()) Continue();
}

void TutorialCanvas::Continue() {
  // The tutorial and a tap anywhere may both ask in one frame: close once.
  if (_closed) return;
  _closed = true;
  for (auto& c : _allColliders) {
    if (c) c->SetEnabled(true);
  }
  _allColliders.clear();
  // Listeners run while the canvas still exists and with the colliders already back on, so a
  // follow-up they create starts from a tappable board.
  OnDestroyed.Raise();
  engine().Destroy(&object());
}

}  // namespace pourfall
