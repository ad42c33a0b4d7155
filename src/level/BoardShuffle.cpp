/*
 * Redraws the bottles' colours at once, then lets a coroutine show the change over the shuffle
 * animation. The colours are settled before anything visible starts, and they reach the bottles
 * only at the halfway point.
 */
#include "level/BoardShuffle.h"

#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "level/ColourShuffle.h"
#include "level/PossibleMoves.h"
#include "ui/GameCanvas.h"
#include "ui/NoticeText.h"

namespace pourfall {

bool BoardShuffle::Shuffle(const TileFormation& formation, const ConfigData& config, GameCanvas* canvas) {
  std::vector<NormalTile*> board = formation.NormalTiles();
  std::vector<const TileData*> colours = ShuffledColours(MoveBottlesOf(board, config), engine::Rng());
  if (colours.empty()) return false;
  if (canvas) NoticeText::Show(canvas->object(), kNotice);
  StartRoutine(Co_Show({board.begin(), board.end()}, std::move(colours)));
  return true;
}

engine::Routine BoardShuffle::Co_Show(std::vector<engine::Ref<NormalTile>> bottles,
                                      std::vector<const TileData*> colours) {
  _shuffling = true;
  for (const engine::Ref<NormalTile>& bottle : bottles) {
    if (bottle && bottle->Animator) bottle->Animator->SetTrigger("Shuffle");
  }
  co_await engine::Wait(NormalTile::kShuffleDuration / 2);
  // The two lists run in step, so entry i of one belongs to entry i of the other. A Ref that has
  // gone empty during the wait is skipped, but its index still counts.
  for (size_t i = 0; i < bottles.size(); ++i) {
    if (bottles[i]) bottles[i]->Recolor(colours[i]);
  }
  co_await engine::Wait(NormalTile::kShuffleDuration / 2);
  _shuffling = false;
}

}  // namespace pourfall
