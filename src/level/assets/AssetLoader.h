#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level/assets/Assets.h"

namespace pourfall {

struct LoadOptions {
  // Require every template name (catalogue roles marked checked, colour
  // effects, board tiles) to be registered with engine::Templates, as they are
  // once start-up has run RegisterTemplates. Off only for tools that read the
  // data without the game's templates.
  bool requireRegisteredTemplates = true;
};

struct LoadResult {
  Assets assets;  // complete only when there are no errors
  // Every problem found, each "<file>: <JSON pointer>: <what>", the file named
  // from the assets folder on ("assets/levels/003.json").
  std::vector<std::string> errors;

  bool ok() const { return errors.empty(); }
};

// Loads the folder described in assets/README.md: config.json, prefabs.json,
// colors/<id>.json, tileset.json, levels/<id>.json and levels.json. Files
// that resolve outside the folder (through links) are refused.
LoadResult LoadAssets(const std::filesystem::path& assetsDir, const LoadOptions& options = {});
// The errors of LoadAssets alone; empty when the folder is sound.
std::vector<std::string> CheckAssets(const std::filesystem::path& assetsDir, const LoadOptions& options = {});

}  // namespace pourfall
