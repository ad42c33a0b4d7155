#include "combo/ComboTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/LineRenderer.h"

namespace pourfall {
namespace {

constexpr int kLineQueue = 3006;  // over the glass, the symbols and the stack labels
constexpr float kLineWidth = 0.16f;

void BuildLine(engine::Object& root) {
  auto* line = root.AddComponent<engine::LineRenderer>();
  line->useWorldSpace = true;
  line->startWidth = line->endWidth = kLineWidth;
  line->queue = kLineQueue;
}

}  // namespace

void RegisterComboTemplates() { engine::Templates::Register({"Line", BuildLine}); }

}  // namespace pourfall
