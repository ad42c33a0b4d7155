#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

// Frame steps summed in float land a hair either side of an authored time;
// within this, a time counts as reached.
constexpr float kTimeEpsilon = 1e-5f;
// State passes in one frame (loops wrapping, states handing on to next ones):
// bounds a huge frame or a ring of zero-length states.
constexpr int kMaxPasses = 256;

}  // namespace

Animator::~Animator() {
  if (registry_) registry_->Unregister(this);
}

void Animator::OnEnable() {
  registry_ = &engine().animation();
  registry_->Register(this);
}

void Animator::OnDisable() {
  if (registry_) registry_->Unregister(this);
  registry_ = nullptr;
}

// --- Parameters ------------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
  if (controller && !controller->HasTrigger(name)) {
    controller->ReportUnknown("trigger", name, where());
    return;
  }
  if (!triggerSet(name)) {
    triggers_.emplace_back(name);
    settled_ = false;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  if (controller && !controller->HasTrigger(name)) {
    controller->ReportUnknown("trigger", name, where());
    return;
  }
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
  settled_ = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (controller && !controller->HasBool(name)) {
    controller->ReportUnknown("bool", name, where());
    return;
  }
  for (auto& b : bools_) {
    if (b.first == name) {
      if (b.second != value) settled_ = false;
      b.second = value;
      return;
    }
  }
  bools_.emplace_back(std::string(name), value);
  settled_ = false;
}

bool Animator::GetBool(std::string_view name) const {
  if (controller && !controller->HasBool(name)) controller->ReportUnknown("bool", name, where());
  return boolValue(name);
}

bool Animator::triggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::boolValue(std::string_view name) const {
  for (const auto& b : bools_) {
    if (b.first == name) return b.second;
  }
  return false;
}

// --- States ----------------------------------------------------------------------

void Animator::Play(std::string_view stateName) {
  if (!controller) return;
  const AnimatorState* s = controller->FindState(stateName);
  if (!s) {
    controller->ReportUnknown("state", stateName, where());
    return;
  }
  Bind();
  Enter(*s);
}

const AnimatorState* Animator::current() const {
  if (bound_ == controller) return state_;
  return controller ? controller->defaultState() : nullptr;
}

std::string_view Animator::currentStateName() const {
  const AnimatorState* s = current();
  return s ? std::string_view(s->name) : std::string_view();
}

float Animator::normalizedTime() const {
  const AnimatorState* s = current();
  if (!s || s != state_) return 0;
  return s->duration > 0 ? std::min(time_ / s->duration, 1.0f) : 1.0f;
}

bool Animator::IsInState(std::string_view name) const {
  if (controller && !controller->FindState(name)) controller->ReportUnknown("state", name, where());
  return currentStateName() == name && current();
}

bool Animator::Bind() {
  if (bound_ != controller) {
    bound_ = controller;
    state_ = nullptr;
    if (bound_) {
      bound_->CheckNames();
      if (const AnimatorState* entry = bound_->defaultState()) Enter(*entry);
    }
  }
  return state_ != nullptr;
}

void Animator::Enter(const AnimatorState& state) {
  state_ = &state;
  time_ = 0;
  fresh_ = true;
  ended_ = false;
  settled_ = false;
  ++entries_;
}

// --- Frame -----------------------------------------------------------------------

void Animator::Advance(float dt) {
  float step = dt * speed;
  if (!(step > 0)) return;
  // A state with nothing to show or call, no transition to take, and its end
  // not reached (a bottle standing idle) only counts its time, as the full
  // pass below would.
  if (state_ && bound_ == controller && settled_) {
    const AnimatorState& s = *state_;
    const float to = time_ + step;
    if (to + kTimeEpsilon < s.duration && s.events.empty() && s.scale.empty() && s.position.empty() &&
        s.alpha.empty()) {
      time_ = to;
      fresh_ = false;
      return;
    }
  }
  // Keeps the authored data alive should an event handler replace the controller.
  std::shared_ptr<const AnimatorController> keep = controller;
  if (!Bind()) return;
  TakeTransition();
  if (AdvanceTime(step)) WritePose();
}

void Animator::TakeTransition() {
  if (settled_) return;
  for (const AnimatorTransition& t : bound_->transitions()) {
    // Cheapest test first: most frames have no trigger set at all.
    if (!t.trigger.empty() && (triggers_.empty() || !triggerSet(t.trigger))) continue;
    if (!t.fromAny && t.from != state_->name) continue;
    if (t.hasExitTime && !ended_) continue;
    bool holds = true;
    for (const BoolCondition& b : t.bools) holds = holds && boolValue(b.name) == b.value;
    if (!holds) continue;
    const AnimatorState* to = bound_->FindState(t.to);
    if (!to) continue;  // reported once by CheckNames
    // Otherwise a condition that stays true would restart the state every frame.
    if (to == state_ && t.trigger.empty() && !t.hasExitTime) continue;
    if (!t.trigger.empty()) triggers_.erase(std::find(triggers_.begin(), triggers_.end(), t.trigger));
    Enter(*to);
    return;
  }
  settled_ = true;
}

bool Animator::AdvanceTime(float dt) {
  const std::shared_ptr<LifeToken> life = this->life();
  float remaining = dt;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const AnimatorState& s = *state_;
    const uint64_t entry = entries_;
    const float from = time_;
    const bool fresh = fresh_;
    float to = from + remaining;
    const bool reachesEnd = to + kTimeEpsilon >= s.duration;
    if (reachesEnd) {
      remaining = std::max(to - s.duration, 0.0f);
      to = s.duration;
      if (!ended_) settled_ = false;
      ended_ = true;
    }
    time_ = to;
    fresh_ = false;

    for (const AnimationEvent& e : s.events) {
      if (e.time > to + kTimeEpsilon) break;
      if (!fresh && e.time <= from + kTimeEpsilon) continue;
      // Snapshot: a handler may add or remove components.
      std::vector<Ref<Component>> receivers;
      for (const auto& c : object().components()) receivers.emplace_back(c.get());
      for (const Ref<Component>& r : receivers) {
        if (r && r->isActiveAndEnabled()) r->OnAnimationEvent(e.name);
        if (!life->alive || !registry_ || bound_ != controller) return false;
      }
      if (entries_ != entry) return true;  // a handler played another state
    }

    if (!reachesEnd) return true;
    if (s.loop && s.duration > 0) {
      time_ = 0;
      fresh_ = true;
      continue;
    }
    if (!s.next.empty()) {
      if (const AnimatorState* next = bound_->FindState(s.next)) {
        // Its last keys land, even where the next state has no track to take over.
        WritePose();
        Enter(*next);
        continue;
      }
    }
    return true;  // holds its last pose
  }
  return true;
}

void Animator::WritePose() {
  const AnimatorState& s = *state_;
  for (const Track<Vec3>& track : s.scale) {
    Binding* b = track.keys.empty() ? nullptr : Target(track.target);
    if (b) b->object->transform.SetLocalScale(track.Sample(time_));
  }
  for (const Track<Vec3>& track : s.position) {
    Binding* b = track.keys.empty() ? nullptr : Target(track.target);
    if (!b) continue;
    if (!b->hasRest) {
      b->rest = b->object->transform.localPosition();
      b->hasRest = true;
    }
    b->object->transform.SetLocalPosition(b->rest + track.Sample(time_));
  }
  for (const Track<float>& track : s.alpha) {
    Binding* b = track.keys.empty() ? nullptr : Target(track.target);
    if (b) b->object->alpha = track.Sample(time_);
  }
}

Animator::Binding* Animator::Target(const std::string& path) {
  Binding* b = nullptr;
  for (Binding& existing : bindings_) {
    if (existing.path == path) {
      b = &existing;
      break;
    }
  }
  if (!b) {
    bindings_.push_back({path, {}, false, {}});
    b = &bindings_.back();
  }
  if (!b->object) {
    // Never found, or destroyed: a new object at that path gets a rest position of its own.
    Object* o = path.empty() ? &object() : object().FindChild(path);
    if (!o) {
      bound_->ReportUnknown("child", path, where());
      return nullptr;
    }
    b->object = o;
    b->hasRest = false;
  }
  return b;
}

std::string Animator::where() const { return "animator on \"" + object().name + "\""; }

}  // namespace engine
