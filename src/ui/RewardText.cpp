#include "ui/RewardText.h"

#include <algorithm>

#include "engine/animation/Ease.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/ui/TextLabel.h"

namespace pourfall {

void RewardText::OnStart() {
  // An empty list is an authoring slip: the praise stays blank rather than reading past the list.
  if (!rewardSprites.empty()) {
    _shown = rewardSprites[static_cast<size_t>(engine::Rng().Range(static_cast<int>(rewardSprites.size())))];
  }
  if (image) image->text = _shown;
  transform().SetLocalScale(0);
}

void RewardText::OnUpdate() {
  _age += engine().time().deltaTime();
  float grow = std::min(_age / kPopIn, 1.0f);
  transform().SetLocalScale(engine::ApplyEase(engine::Ease::Out, grow));
  if (image) image->color.a = std::clamp((kLifetime - _age) / kFadeOut, 0.0f, 1.0f);
  if (_age >= kLifetime) engine().Destroy(&object());
}

}  // namespace pourfall
