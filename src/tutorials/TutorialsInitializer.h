#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
struct Template;
}

namespace pourfall {

// The tutorials that outlive every level, in the order they are checked and
// spawned, each with the flag that says it is done.
struct PersistentTutorial {
  std::string_view field;         // the initializer's template field
  std::string_view templateName;  // registered template carrying the tutorial
  bool (*completed)();
};
inline constexpr size_t kPersistentTutorialCount = 18;
const std::array<PersistentTutorial, kPersistentTutorialCount>& PersistentTutorials();

// In the start scene: spawns each persistent tutorial not done yet, once per
// launch, and keeps it across scene loads.
class TutorialsInitializer : public engine::Component {
 public:
  // Authored, one per row of PersistentTutorials(); a null one is skipped.
  std::array<const engine::Template*, kPersistentTutorialCount> templates{};

  // Fills the templates from the registered ones.
  void UseRegisteredTemplates();
  void SpawnTutorial(const engine::Template* prefab);

 protected:
  void OnCreate() override;
};

}  // namespace pourfall
