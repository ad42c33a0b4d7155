#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tiles/MultiLevelTile.h"

namespace pourfall {

// A layered tile that shows what it holds: on creation each placeholder
// inside it is replaced by a piece of its content.
class WardrobeTile : public MultiLevelTile {
 public:
  static constexpr const char* kDefaultContent = "WardrobeShirt";

  // Authored.
  std::string contentPrefab = kDefaultContent;                   // template of one piece of content
  std::vector<engine::Ref<engine::Object>> contentPrefabPoints;  // placeholders

  std::optional<TileKindId> KindId() const override { return TileKindId::WardrobeTile; }
  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void OnCreate() override;
};

}  // namespace pourfall
