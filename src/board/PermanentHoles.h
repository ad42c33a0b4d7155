#pragma once

namespace pourfall {

class TileFormation;

// Empty slots that nothing can fill any more: each lies below a tile that
// stays for good (a camera, birdhouse or helium tank fixed in place) in its
// column, the slot's x strictly within half the tile's width of the tile's,
// which is where gravity lets no tile fall and refills bring none.
int CountPermanentHoles(const TileFormation& formation);

}  // namespace pourfall
