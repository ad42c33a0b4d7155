#pragma once

#include <array>

namespace pourfall {

// The level's backgrounds, in the order levels use them, and the board backdrop.
inline constexpr std::array<const char*, 3> kBackgroundTemplates = {"Background_Dusk", "Background_Sea",
                                                                    "Background_Night"};
inline constexpr const char* kFormationBackgroundTemplate = "FormationBackground";

// Registers the background shaders and templates: each background fills the
// screen with a soft vertical gradient (dusk violet to rose, sea teal to
// sand, night blue to indigo); "FormationBackground" is a rounded rectangle a
// little lighter than any background with a faint inner shadow, whose first
// child carries the BackdropPanel that BackgroundSpawner sizes. Safe to call
// more than once.
void RegisterBackgroundTemplates();

}  // namespace pourfall
