#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace pourfall {

// The core move: pours a tapped bottle's cluster into it and collects the
// emptied bottles. Its notifications drive the level's move count and decisions.
class CollectionHandler : public engine::Component {
 public:
  static inline engine::Notification<> OnCollectionStarted;
  static inline engine::Notification<> OnCollectionFailed;
  static inline engine::Notification<> OnCollectionFinished;
};

}  // namespace pourfall
