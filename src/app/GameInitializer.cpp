#include "app/GameInitializer.h"

#include "engine/core/Engine.h"

namespace pourfall {

void GameInitializer::OnStart() { engine().LoadScene(kLevelScene); }

}  // namespace pourfall
