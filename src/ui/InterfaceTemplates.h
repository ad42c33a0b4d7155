#pragma once

namespace pourfall {

// Registers the interface's templates by name: "UIGoal", "WinScreen",
// "FailScreen", "BuyExtra", "LoseScreen", "SettingsPanel", "FloatingText" (the "+1" in
// the world), "RewardText" (a praise), and the level scene's kLoseEffectTemplate,
// which spawns kLoseVeilTemplate, the dim of a lost level. Safe to call more than once.
void RegisterInterfaceTemplates();

inline constexpr const char* kLoseEffectTemplate = "LoseEffect";
inline constexpr const char* kLoseVeilTemplate = "LoseVeil";

}  // namespace pourfall
