#pragma once

namespace pourfall {

// Registers the interface's templates by name: "UIGoal", "WinScreen",
// "FailScreen", "BuyExtra", "LoseScreen", "SettingsPanel", "FloatingText" (the "+1" in
// the world) and "RewardText" (a praise). Safe to call more than once.
void RegisterInterfaceTemplates();

}  // namespace pourfall
