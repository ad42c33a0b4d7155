#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Routine.h"
#include "level/assets/OrderedSet.h"

namespace pourfall {

class NormalTile;

// The core move: a tapped bottle takes in every connected bottle of its
// colour, the emptied bottles are collected, gravity runs, and then full
// bottles give their liquid away, pass after pass, until none is full. Keeps
// no state between moves but how many of their steps still run; moves may overlap.
class CollectionHandler : public engine::Component {
 public:
  // A pour begins: a move is spent.
  static inline engine::Notification<> OnCollectionStarted;
  // A tap found no other bottle of its colour connected to it.
  static inline engine::Notification<> OnCollectionFailed;
  // A spread pass found no full bottle on the board: the move is over.
  static inline engine::Notification<> OnCollectionFinished;

  // Seconds between rings of pours at different distances from the tapped bottle.
  static constexpr float kRingDelay = 0.015f;
  // Bottles whose distances differ by no more than this pour in the same ring, in units.
  static constexpr float kRingTolerance = 0.1f;
  // Seconds from a gravity pass to the look for full bottles.
  static constexpr float kSpreadDelay = 0.4f;
  // Seconds added to the travel of the drops of a spread pass before gravity.
  static constexpr float kSpreadSettle = 0.1f;
  // Bottles of liquid a full bottle hands out, split equally among its targets.
  static constexpr float kSpreadAmount = 0.8f;
  // Board distance, in units, within which a full bottle with no colour partner gives to neighbours.
  static constexpr float kNeighbourRadius = 1.5f;

  void HandleTileClicked(NormalTile* tileClicked);
  // Starts a spread pass unless the level's config disables it.
  void SpreadFullTiles();
  // Marks a bottle as chosen by a pour: flag, marker effect, "PreCollect".
  void MarkTileForCollection(NormalTile* tile);

  // Pours every bottle of `from`, in its order, into `to`, nearest rings
  // first, then collects them and runs gravity.
  engine::Routine Co_MoveLiquidsTo(OrderedSet<NormalTile*> from, NormalTile* to);
  // Flies one drop of `to`'s colour from `from` to `to`, then adds the liquid.
  engine::Routine Co_MoveLiquid(NormalTile* from, NormalTile* to, float percentageToAdd);

  // Whether some move is still resolving: a pour, a drop in flight, or a
  // spread pass waiting on its gravity pass. Running out of moves is decided
  // only once none is.
  bool IsResolving() const { return _inFlight > 0; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Counts one running pour, transfer or spread pass for as long as it holds.
  class InFlight {
   public:
    explicit InFlight(CollectionHandler& handler) : _handler(&handler) { ++_handler->_inFlight; }
    ~InFlight() { Release(); }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    void Release() {
      if (_handler) --_handler->_inFlight;
      _handler = nullptr;
    }

   private:
    CollectionHandler* _handler;
  };

  engine::Routine Co_SpreadFullTiles();

  int _inFlight = 0;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
