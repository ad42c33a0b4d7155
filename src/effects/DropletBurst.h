#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "level/assets/TileData.h"

namespace pourfall {

// Droplets of one liquid thrown outwards from its object: they fly under
// gravity, shrink and fade, and the whole effect removes itself after
// `lifetime`. Play colours and throws them; a burst never played is thrown
// in its default colour when it first starts.
class DropletBurst : public engine::Component {
 public:
  int minDroplets = 6;
  int maxDroplets = 10;
  float minSpeed = 2.0f;  // units per second
  float maxSpeed = 3.5f;
  float gravity = 9.0f;    // units per second squared, downwards
  float lifetime = 0.55f;  // seconds
  float dropletRadius = 0.09f;

  // Colours the droplets with the liquid and throws them (once).
  void Play(const TileData* liquid);
  size_t dropletCount() const { return droplets_.size(); }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  struct Droplet {
    engine::Ref<engine::Object> object;
    engine::Vec2 velocity;
  };
  std::vector<Droplet> droplets_;
  float age_ = 0;
  bool played_ = false;
};

}  // namespace pourfall
