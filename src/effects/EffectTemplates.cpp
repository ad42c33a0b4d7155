/*
 * Builds the pour and collection effects in code: each builder fits out a bare root object, and
 * registration ties it to the name it is created by. The drop and its trail take their sizes from
 * one radius, so they stay in proportion.
 */
#include "effects/EffectTemplates.h"

#include <cmath>
#include <memory>

#include "effects/DropletBurst.h"
#include "effects/FadeAway.h"
#include "effects/LiquidBubble.h"
#include "effects/LiquidTrail.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace pourfall {
namespace {

using engine::AnimatorController;
using engine::Object;
using engine::Vec3;

constexpr float kDropRadius = 0.16f;  // world units
constexpr float kDropVanish = 0.15f;  // seconds of the drop's "Destroy"

std::shared_ptr<const AnimatorController> DropController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    // A gentle throb while it flies, so a still drop still reads as liquid.
    c->AddState("Fly", 0.4f).Loop().Scale("", {{0, {1, 1, 1}}, {0.2f, {1.08f, 0.94f, 1}}, {0.4f, {1, 1, 1}}});
    // Swells to 1.2 by 0.05 s, then shrinks to nothing by 0.15 s; the event sits on that last key,
    // so it comes only once the drop is invisible.
    c->AddState("Destroy", kDropVanish)
        .Scale("", {{0, {1, 1, 1}}, {0.05f, {1.2f, 1.2f, 1}}, {kDropVanish, {0, 0, 1}}}, engine::Ease::In)
        .Event(kDropVanish, "SelfDestroyForAnimator");
    // From any state, so the trigger can cut the throb short at any point.
    c->AddTransitionFromAny("Destroy").OnTrigger("Destroy");
    c->SetDefaultState("Fly");
    return c;
  }();
  return controller;
}

void BuildBubble(Object& root) {
  root.AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::SharedCircle(kDropRadius, 20);
  auto* renderer = root.AddComponent<engine::MeshRenderer>();
  auto* animator = root.AddComponent<engine::Animator>(DropController());
  auto* bubble = root.AddComponent<LiquidBubble>();
  bubble->meshRenderer = renderer;
  bubble->animator = animator;
}

void BuildTrail(Object& root) {
  auto* line = root.AddComponent<engine::LineRenderer>();
  line->useWorldSpace = true;
  // 0.224 wide at the start, narrower than the 0.32 drop.
  line->startWidth = kDropRadius * 1.4f;
  line->endWidth = 0.02f;
  // With the drops and bottles' liquid, in front of the bottles by depth.
  line->queue = 3001;
  root.AddComponent<LiquidTrail>();
}

void BuildMark(Object& root) {
  auto* fade = root.AddComponent<FadeAway>();
  fade->duration = 0.45f;
  auto* ring = root.AddComponent<engine::LineRenderer>();
  // Local points follow the object's scale, which is how FadeAway grows the ring.
  ring->useWorldSpace = false;
  ring->startWidth = ring->endWidth = 0.06f;
  ring->queue = 3005;
  constexpr int kSegments = 28;
  // The inclusive bound gives 29 points, the last on top of the first, which closes the ring.
  for (int i = 0; i <= kSegments; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / kSegments;
    ring->points.push_back({std::cos(a) * 0.5f, std::sin(a) * 0.5f, 0});
  }
}

// Play must come before the burst starts, or it is thrown uncoloured and later calls do nothing.
void BuildBurst(Object& root) { root.AddComponent<DropletBurst>(); }

}  // namespace

void RegisterEffectTemplates() {
  engine::Templates::Register({"LiquidBubble", BuildBubble});
  engine::Templates::Register({"LiquidTrail", BuildTrail});
  engine::Templates::Register({"MarkParticles", BuildMark});
  engine::Templates::Register({"DestroyedParticles", BuildBurst});
}

}  // namespace pourfall
