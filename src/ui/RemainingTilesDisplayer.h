#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class TextLabel;
}

namespace pourfall {

// A number label that nothing drives yet; it keeps its authored text until told.
class RemainingTilesDisplayer : public engine::Component {
 public:
  void UpdateText(uint32_t newValue);

 protected:
  void OnCreate() override;

 private:
  engine::TextLabel* _text = nullptr;
};

}  // namespace pourfall
