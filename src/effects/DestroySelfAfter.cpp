/*
 * Schedules the removal once, so changing `seconds` after the start has no effect.
 */
#include "effects/DestroySelfAfter.h"

#include "engine/core/Engine.h"

namespace pourfall {

void DestroySelfAfter::OnStart() { engine().Destroy(&object(), seconds); }

}  // namespace pourfall
