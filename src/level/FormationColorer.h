#pragma once

namespace pourfall {

class GameManager;
class NormalTile;

// The level's palette and random colour picks. Creating it draws the palette:
// one colour per required colour, named ones first taken out of the pool so
// random picks never repeat them.
class FormationColorer {
 public:
  explicit FormationColorer(GameManager* gameManager);
  // A random palette colour for the bottle (none when the palette is empty).
  void SetRandomDataFor(NormalTile* tile);

 private:
  void InitializeLevelDatas();
  GameManager* _gameManager;
};

}  // namespace pourfall
