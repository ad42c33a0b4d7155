#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace pourfall {

// A second extra-moves panel; the level never shows it by itself.
class BuyExtraCards : public engine::Component {
 public:
  static inline engine::Notification<> OnBuySucceeded;
  static inline engine::Notification<> OnRetryPressed;
};

}  // namespace pourfall
