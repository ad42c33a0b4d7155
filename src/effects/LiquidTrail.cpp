#include "effects/LiquidTrail.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/LineRenderer.h"

namespace pourfall {

namespace {
constexpr size_t kMaxSamples = 32;  // enough for `length` at 60 frames a second
// Just behind the drop, so the drop is drawn over its own trail.
constexpr engine::Vec3 kBehind{0, 0, 0.01f};
}  // namespace

void LiquidTrail::OnCreate() {
  line_ = GetComponent<engine::LineRenderer>();
  samples_.reserve(kMaxSamples);
  if (line_) line_->points.reserve(kMaxSamples);
}

void LiquidTrail::Follow(engine::Object* target, engine::Color color) {
  target_ = target;
  hadTarget_ = target != nullptr;
  leaving_ = false;
  samples_.clear();
  if (line_) {
    line_->startColor = color;
    line_->endColor = {color.r, color.g, color.b, 0};
  }
  if (target) {
    transform().SetPosition(target->transform.position() + kBehind);
    samples_.push_back({target->transform.position(), engine().time().time()});
  }
}

LiquidTrail* LiquidTrail::SpawnBehind(engine::Object& target, std::string_view trailPrefab, engine::Color color) {
  const engine::Template* trail = engine::Templates::Find(trailPrefab);
  if (!trail) return nullptr;
  engine::Object* o = target.engine().Instantiate(*trail, target.transform.position());
  auto* t = o->GetComponent<LiquidTrail>();
  if (t) t->Follow(&target, color);
  return t;
}

void LiquidTrail::OnStart() {
  if (!hadTarget_) LetGo();
}

void LiquidTrail::LetGo() {
  if (leaving_) return;
  leaving_ = true;
  engine().Destroy(&object(), lingerAfterTarget);
}

void LiquidTrail::OnLateUpdate() {
  float now = engine().time().time();
  if (!engine().framesDrawn()) {
    // No line to draw, but it goes when its drop does, as a drawn one would start to.
    if (engine::Object* t = target_.get(); (!t || t->destroyRequested()) && hadTarget_) LetGo();
    return;
  }
  if (engine::Object* t = target_.get(); t && !t->destroyRequested()) {
    engine::Vec3 p = t->transform.position();
    transform().SetPosition(p + kBehind);
    if (samples_.size() == kMaxSamples) samples_.erase(samples_.begin());
    samples_.push_back({p, now});
  } else if (hadTarget_) {
    LetGo();
  }
  Rebuild(now);
}

void LiquidTrail::Rebuild(float now) {
  // Forget what is older than the line's length; a gone drop's line shrinks to nothing.
  size_t drop = 0;
  while (drop < samples_.size() && now - samples_[drop].time > length) ++drop;
  if (drop > 0) samples_.erase(samples_.begin(), samples_.begin() + static_cast<long>(drop));
  if (!line_) return;
  // Newest first: the line starts at the drop in full colour and fades behind it.
  line_->points.clear();
  for (auto it = samples_.rbegin(); it != samples_.rend(); ++it) line_->points.push_back(it->position);
}

}  // namespace pourfall
