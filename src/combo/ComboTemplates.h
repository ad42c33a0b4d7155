#pragma once

namespace pourfall {

// Registers "Line", the drag-to-connect chain's line: a thick round-jointed
// stroke drawn over the bottles. Safe to call more than once.
void RegisterComboTemplates();

}  // namespace pourfall
