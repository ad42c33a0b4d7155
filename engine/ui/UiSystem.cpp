/*
 * Keeps the enabled canvases sorted bottom to top and walks their object trees, forwards to paint
 * and backwards to find what a press lands on. Register, Unregister and Resort keep that list, the
 * render world's overlays and the single press interceptor in step. Each overlay calls DrawCanvas
 * for its canvas, and the interceptor calls HandlePress. Both walks derive child frames and run
 * layout groups alike, so hits line up with the drawing.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

// Canvases let go of their overlays and the interceptor when they are
// disabled, which happens before any service is destroyed; the input and the
// render world may already be gone here.
UiSystem::~UiSystem() = default;

void UiSystem::Register(Canvas* canvas) {
  // Breaks ties in Resort: of two canvases with equal sortingOrder_, the one enabled later lies on
  // top.
  canvas->enableSeq_ = nextSeq_++;
  canvases_.push_back(canvas);
  if (interceptorId_ == 0) {
    interceptorId_ = engine_.input().AddPressInterceptor([this](Vec2 screen) { return HandlePress(screen); });
  }
  Resort();
}

void UiSystem::Unregister(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
  // The overlay's callback holds this raw pointer, so it must be gone before the canvas is.
  if (canvas->overlayId_ != 0) {
    engine_.Service<RenderWorld>().RemoveOverlay(canvas->overlayId_);
    canvas->overlayId_ = 0;
  }
  if (canvases_.empty() && interceptorId_ != 0) {
    engine_.input().RemovePressInterceptor(interceptorId_);
    interceptorId_ = 0;
  }
}

void UiSystem::Resort() {
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->enableSeq_ < b->enableSeq_;
  });
  // Overlays draw in the order added, so add them again in canvas order.
  RenderWorld& world = engine_.Service<RenderWorld>();
  // With canvases of order 0 and 5 present, a new one of order 3 has no overlay yet; removing and
  // adding in turn leaves 0, 3, 5.
  for (Canvas* c : canvases_) {
    if (c->overlayId_ != 0) world.RemoveOverlay(c->overlayId_);
    c->overlayId_ = world.AddOverlay([this, c](RenderTarget& target) { DrawCanvas(*c, target); });
  }
}

void UiSystem::DrawCanvas(Canvas& canvas, RenderTarget& target) {
  if (!target.sdlRenderer()) return;
  // Labels may acquire textures only inside a pass, so this precedes painting, and Sweep comes
  // last, once they have taken what they need.
  textCache_.BeginPass(target, engine_.time().frameCount());
  painter_.Begin(target, *this, canvas.scaleFactor(), engine_.screenWidth(), engine_.screenHeight());
  DrawObject(canvas.object(), canvas.frame(), EffectiveAlpha(canvas.object()), true);
  painter_.Flush();
  textCache_.Sweep();
}

void UiSystem::DrawObject(Object& o, const UiFrame& parent, float alpha, bool root) {
  if (!o.activeSelf()) return;
  UiFrame frame = parent;
  // The root's frame and alpha arrive complete. Below it alpha multiplies down the tree: 0.5
  // inside 0.5 paints at 0.25.
  if (!root) {
    if (o.GetComponent<Canvas>()) return;  // a nested canvas draws itself
    if (auto* rt = o.GetComponent<RectTransform>()) frame = rt->FrameIn(parent);
    alpha *= o.alpha;
  }
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* group = ComponentCast<HorizontalLayoutGroup>(c.get())) {
      group->LayoutIn(frame);
    } else if (auto* g = ComponentCast<Graphic>(c.get())) {
      g->Paint(painter_, frame, alpha);
    }
  }
  for (Object* child : o.children()) DrawObject(*child, frame, alpha, false);
}

Object* UiSystem::RaycastObject(Object& o, const UiFrame& parent, Vec2 point, bool root) {
  if (!o.activeSelf()) return nullptr;
  UiFrame frame = parent;
  if (!root) {
    if (o.GetComponent<Canvas>()) return nullptr;
    if (auto* rt = o.GetComponent<RectTransform>()) frame = rt->FrameIn(parent);
  }
  // Layout runs before the children are visited, as in DrawObject, because their frames are read
  // from what it placed.
  for (const auto& c : o.components()) {
    if (auto* group = ComponentCast<HorizontalLayoutGroup>(c.get()); group && group->isActiveAndEnabled()) {
      group->LayoutIn(frame);
    }
  }
  // Later children are drawn over earlier ones, and children over their parent.
  const auto& children = o.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Object* hit = RaycastObject(**it, frame, point, false)) return hit;
  }
  // Tested only after the children, so a child reaching outside its parent's rect can still be
  // hit.
  Rect r = frame.CanvasRect();
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* g = ComponentCast<Graphic>(c.get()); g && g->raycastTarget && r.Contains(point)) return &o;
    if (auto* b = ComponentCast<Button>(c.get()); b && b->TouchRectFor(r).Contains(point)) return &o;
  }
  return nullptr;
}

Object* UiSystem::Raycast(Vec2 screen) {
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    Canvas& c = **it;
    if (Object* hit = RaycastObject(c.object(), c.frame(), c.ScreenToCanvasPoint(screen), true)) return hit;
  }
  return nullptr;
}

bool UiSystem::HandlePress(Vec2 screen) {
  Object* hit = Raycast(screen);
  if (!hit) return false;
  // The nearest button at or above what was hit takes it, as a label on a
  // button is part of the button.
  for (Object* o = hit; o; o = o->parent()) {
    // A disabled button is passed over and the search goes on upwards, ending at the canvas's own
    // object.
    if (auto* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) {
      b->Press();
      break;
    }
    if (o->GetComponent<Canvas>()) break;
  }
  // Taken even when no button was found: a plain raycast-target graphic keeps the press from the
  // world.
  return true;
}

}  // namespace engine
