#pragma once

namespace pourfall {

// Registers the interface's templates by name: "UIGoal", "WinScreen",
// "FailScreen", "BuyExtra" and "SettingsPanel". Safe to call more than once.
void RegisterInterfaceTemplates();

}  // namespace pourfall
