#pragma once

namespace pourfall {

// Registers the interface's templates by name: "UIGoal", "WinScreen",
// "FailScreen" and "BuyExtra". Safe to call more than once.
void RegisterInterfaceTemplates();

}  // namespace pourfall
