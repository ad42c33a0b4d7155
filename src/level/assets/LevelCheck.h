#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/assets/AssetLoader.h"
#include "level/assets/JsonReader.h"

namespace pourfall {

// A level read from outside the assets' level set (a designer's file, a
// level edited in a page), checked exactly as LoadAssets checks a shipped one
// against the loaded colours, tile set and templates.
struct LevelTextResult {
  std::unique_ptr<LevelData> level;    // complete only when there are no problems
  std::vector<LevelProblem> problems;  // every one, in the order the loader finds them
};

// `assets` must be a sound, loaded folder. The level is named `id`.
LevelTextResult ReadLevelText(std::string_view text, std::string id, const Assets& assets,
                              const LoadOptions& options = {});
// Every problem of a level's JSON text; empty when the game would play it.
std::vector<LevelProblem> CheckLevelText(std::string_view text, const Assets& assets, const LoadOptions& options = {});

struct LevelFileResult {
  std::unique_ptr<LevelData> level;  // named after the file's stem; complete only when there are no errors
  // Every problem as "<file>: <JSON pointer>: <what>", the file named as given.
  std::vector<std::string> errors;

  bool ok() const { return errors.empty(); }
};

// Reads and checks one level file, which may lie anywhere.
LevelFileResult LoadLevelFile(const std::filesystem::path& file, const Assets& assets, const LoadOptions& options = {});

}  // namespace pourfall
