#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "level/LevelState.h"
#include "tutorials/TutorialBase.h"

namespace engine {
class Object;
}

namespace pourfall {

class LevelState;
class PlayerTile;

// One member of the tile-introduction family: the tile kind it looks for,
// how far above the tile its text sits and the flag it sets when done.
struct TileIntroduction {
  std::string_view name;  // "Tutorial_Box": its template's name
  // The tiles of its kind under the formation, depth-first.
  std::vector<PlayerTile*> (*find)(const engine::Object& formation);
  float textOffset;  // canvas units above the tile, before scaling
  void (*setCompleted)(bool);
  // Keeps a tile of its kind waiting while `by` exists (a disco ball that
  // would go off by itself before the player has read about it); may be null.
  void (*hold)(PlayerTile& tile, engine::Object& by) = nullptr;
};
const std::array<TileIntroduction, 16>& TileIntroductions();
// The member of that name; null for none.
const TileIntroduction* FindTileIntroduction(std::string_view name);

// The first level whose board holds its kind of tile explains that tile,
// over the one nearest the middle, then marks itself done and goes. It lives
// across levels until then. Two at one level start are shown one after the
// other (the canvas waits its turn); it is done once its canvas has been up.
class TileIntroTutorial : public TutorialBase {
 public:
  const TileIntroduction* kind = nullptr;

  void TryBeginTutorial(LevelState* gameManager);
  // Triggered by this level and not on the screen yet.
  bool aboutToShow() const { return _aboutToShow; }

  // The introductions alive now: a bot that plays as a new player would
  // waits while one is about to show, rather than clear its tile unseen.
  static const std::vector<TileIntroTutorial*>& Live();
  static bool AnyAboutToShow();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Co_WaitAndTrigger(engine::Ref<LevelState> gameManager);

  bool _isAlreadyTriggered = false;
  bool _aboutToShow = false;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
