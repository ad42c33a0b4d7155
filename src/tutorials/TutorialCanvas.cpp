#include "tutorials/TutorialCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "tutorials/TutorialHandPath.h"
#include "tutorials/TutorialHighlighter.h"
#include "ui/GameCanvas.h"
#include "ui/InterfaceStyle.h"

namespace pourfall {
namespace {

constexpr float kTextMargin = 24;  // canvas units
// Between the text box and the hole's frame, canvas units.
constexpr float kHoleGap = 24;

// Holds pointers without owning them; OnEnable adds and OnDisable removes, so no entry outlives
// its canvas.
std::vector<TutorialCanvas*>& OpenCanvases() {
  static std::vector<TutorialCanvas*> open;
  return open;
}

// Canvases opened while another was up, in the order they were opened.
std::vector<TutorialCanvas*>& WaitingCanvases() {
  static std::vector<TutorialCanvas*> waiting;
  return waiting;
}

// Where the text box's centre goes, in canvas units from the bottom: as near
// the asked-for height as the safe area allows, and clear of the hole, on the
// side it was asked for when there is room there, else on the other side.
float PlaceTextBox(float wanted, float boxHalf, float holeY, float holeHalf, float safeBottom, float safeTop) {
  const float lowest = safeBottom + boxHalf;
  const float highest = std::max(lowest, safeTop - boxHalf);
  const float y = std::clamp(wanted, lowest, highest);
  const float clear = holeHalf + kHoleGap + boxHalf;
  if (std::fabs(y - holeY) >= clear) return y;
  const float above = holeY + clear, below = holeY - clear;
  const bool wantedAbove = wanted >= holeY;
  for (float side : {wantedAbove ? above : below, wantedAbove ? below : above}) {
    if (side >= lowest && side <= highest) return side;
  }
  return y;  // no room on either side: stay on the screen
}

}  // namespace

const std::vector<TutorialCanvas*>& TutorialCanvas::Open() { return OpenCanvases(); }

void TutorialCanvas::OnEnable() {
  GameCanvas::OverlayHoldsScreen = [] { return !Open().empty(); };
  if (_shown && !_closed) OpenCanvases().push_back(this);
}

void TutorialCanvas::OnDisable() { std::erase(OpenCanvases(), this); }

// The factor from pixels to canvas units: a scale of 2 gives 0.5. A missing or zero scale gives 1,
// which avoids dividing by zero.
float TutorialCanvas::ScreenToCanvas() const {
  auto* rt = GetComponent<engine::RectTransform>();
  const float scale = rt ? rt->scaleFactor() : 1.0f;
  return scale > 0 ? 1.0f / scale : 1.0f;
}

std::vector<engine::Collider2D*> TutorialCanvas::collidersToPress() const {
  std::vector<engine::Collider2D*> out;
  for (const auto& c : _whatToPress) {
    if (c) out.push_back(c.get());
  }
  return out;
}

void TutorialCanvas::Initialize(engine::Collider2D* whatToPressToContinue, const std::string& text, float textYPos,
                                engine::Vec2 highlighterPos, engine::Vec2 highlighterSize,
                                const std::vector<engine::Vec2>& handPositions) {
  std::vector<engine::Collider2D*> press;
  if (whatToPressToContinue) press.push_back(whatToPressToContinue);
  Initialize(press, text, textYPos, highlighterPos, highlighterSize, handPositions);
}

void TutorialCanvas::Initialize(const std::vector<engine::Collider2D*>& whatToPress, const std::string& text,
                                float textYPos, engine::Vec2 highlighterPos, engine::Vec2 highlighterSize,
                                const std::vector<engine::Vec2>& handPositions) {
  for (engine::Collider2D* c : whatToPress) {
    if (c) _whatToPress.emplace_back(c);
  }
  _isClickAnywhereToContinueTutorial = _whatToPress.empty();
  _request = {text, textYPos, highlighterPos, highlighterSize, handPositions};
  const bool anotherUp =
      std::any_of(OpenCanvases().begin(), OpenCanvases().end(), [this](TutorialCanvas* c) { return c != this; });
  if (anotherUp || !WaitingCanvases().empty()) {
    WaitingCanvases().push_back(this);
    SetChildrenActive(false);
    return;
  }
  Show();
}

void TutorialCanvas::SetChildrenActive(bool active) {
  for (engine::Object* child : object().children()) child->SetActive(active);
}

void TutorialCanvas::Show() {
  _shown = true;
  if (std::find(OpenCanvases().begin(), OpenCanvases().end(), this) == OpenCanvases().end()) {
    OpenCanvases().push_back(this);
  }
  SetChildrenActive(true);
  // Disabled colliders too: closing turns on everything found here.
  for (engine::Collider2D* c : engine().FindObjectsOfType<engine::Collider2D>()) {
    _allColliders.emplace_back(c);
    c->SetEnabled(false);
  }
  for (const auto& c : _whatToPress) {
    if (c) c->SetEnabled(true);
  }

  const Request& r = _request;
  const float toCanvas = ScreenToCanvas();
  if (textMesh) textMesh->text = r.text;
  if (textContainer) {
    if (auto* rt = textContainer->GetComponent<engine::RectTransform>()) {
      rt->anchoredPosition.y = r.textYPos * toCanvas;
      if (auto* canvas = rt->canvas()) {
        // A tall narrow screen has a narrower canvas: keep a margin on each side.
        rt->sizeDelta.x = std::min(rt->sizeDelta.x, canvas->size().x - 2 * kTextMargin);
        const float safeTop = canvas->size().y - style::kTopBarBottom - kTextMargin;
        rt->anchoredPosition.y =
            PlaceTextBox(rt->anchoredPosition.y, rt->sizeDelta.y / 2, r.highlighterPos.y * toCanvas,
                         r.highlighterSize.y / 2, kTextMargin, safeTop);
      }
    }
  }
  std::vector<engine::Vec2> hands = r.handPositions;
  if (handTracesPath && hands.size() > 1) hands.resize(1);
  for (engine::Vec2 point : hands) {
    if (!handPrefab) break;
    engine::Object* hand = engine().Instantiate(*handPrefab, &object());
    if (auto* rt = hand->GetComponent<engine::RectTransform>()) rt->anchoredPosition = point * toCanvas;
    if (handTracesPath) {
      auto* path = hand->AddComponent<TutorialHandPath>();
      for (engine::Vec2 p : r.handPositions) path->points.push_back(p * toCanvas);
    }
  }
  if (highlighter) highlighter->Initialize(r.highlighterPos, r.highlighterSize);
  if (started()) MarkShown();
}

void TutorialCanvas::MarkShown() {
  OnSpawned.Raise();
  _timeSpawnedAt = engine().time().unscaledTime();
}

void TutorialCanvas::OnStart() {
  if (_shown) MarkShown();
}

bool TutorialCanvas::TakesTapAnywhere() const {
  return _isClickAnywhereToContinueTutorial && _shown && started() && !_closed &&
         engine().time().unscaledTime() > _timeSpawnedAt + TapToContinueDelay;
}

void TutorialCanvas::OnUpdate() {
  if (!_shown) {
    // Its turn, should the canvas before it have gone without closing.
    if (OpenCanvases().empty() && !WaitingCanvases().empty() && WaitingCanvases().front() == this) {
      ShowNextWaiting();
    }
    return;
  }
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
  std::erase(OpenCanvases(), this);
  std::erase(WaitingCanvases(), this);
  OnDestroyed.Raise();
  engine().Destroy(&object());
  if (_shown) ShowNextWaiting();
}

void TutorialCanvas::ShowNextWaiting() {
  if (!OpenCanvases().empty() || WaitingCanvases().empty()) return;
  TutorialCanvas* next = WaitingCanvases().front();
  WaitingCanvases().erase(WaitingCanvases().begin());
  next->Show();
}

void TutorialCanvas::OnDestroy() {
  // Gone without being answered (its level went): the next waiting one takes
  // its turn on its own next frame.
  std::erase(WaitingCanvases(), this);
  std::erase(OpenCanvases(), this);
}

}  // namespace pourfall
