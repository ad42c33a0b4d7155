#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace pourfall {

class GameCanvas;
class NormalTile;
class TileFormation;
struct ConfigData;
struct TileData;

// Gives a board with no possible move one: the bottles' colours are
// reassigned among them (fills kept) from the game's generator until a pour
// exists, and every bottle plays "Shuffle", changing colour halfway, under a
// notice. Lives on the level controller's object.
class BoardShuffle : public engine::Component {
 public:
  static constexpr const char* kNotice = "No moves left \u2014 shuffling!";

  // From the draw to the end of the bottles' animation; no bottle takes a tap meanwhile.
  bool IsShuffling() const { return _shuffling; }
  // Draws the new colours and starts showing them; false, changing nothing,
  // when no reassignment of the board's colours gives a pour.
  bool Shuffle(const TileFormation& formation, const ConfigData& config, GameCanvas* canvas);

 private:
  engine::Routine Co_Show(std::vector<engine::Ref<NormalTile>> bottles, std::vector<const TileData*> colours);

  bool _shuffling = false;
};

}  // namespace pourfall
