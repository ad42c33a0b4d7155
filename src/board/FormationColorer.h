#pragma once

namespace pourfall {

class LevelState;
class NormalTile;

// The level's palette and random colour picks. Creating it draws the palette:
// one colour per required colour, named ones first taken out of the pool so
// random picks never repeat them.
class FormationColorer {
 public:
  explicit FormationColorer(LevelState* level);
  // A random palette colour for the bottle (none when the palette is empty).
  void SetRandomDataFor(NormalTile* tile);
  // The bottle's forced colour, or else a random one.
  void SetColorFor(NormalTile* tile);

 private:
  void InitializeLevelDatas();
  LevelState* _gameManager;
};

}  // namespace pourfall
