#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level/assets/Assets.h"

namespace pourfall {

struct LoadOptions {
  // Also require every template name (catalogue, colour effects, board tiles)
  // to be registered with engine::Templates; for checks run after start-up
  // has registered them.
  bool requireRegisteredTemplates = false;
};

struct LoadResult {
  Assets assets;  // complete only when there are no errors
  // Every problem found, each "<file>: <JSON pointer>: <what>", the file named
  // from the assets folder on ("assets/levels/003.json").
  std::vector<std::string> errors;

  bool ok() const { return errors.empty(); }
};

// Loads the folder described in assets/README.md: config.json, prefabs.json,
// colors/<id>.json, tileset.json, levels/<id>.json and levels.json.
LoadResult LoadAssets(const std::filesystem::path& assetsDir, const LoadOptions& options = {});
// The errors of LoadAssets alone; empty when the folder is sound.
std::vector<std::string> CheckAssets(const std::filesystem::path& assetsDir, const LoadOptions& options = {});

}  // namespace pourfall
