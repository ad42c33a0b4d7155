#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Plan.h"

namespace pourfall::sim {

// Every level of levels.json in play order (initial levels, then the main
// rotation), each with the hash of its file. The folder is loaded as the game
// loads it, so a level the game would refuse is refused here, with the
// loader's message naming the file and field.
struct PlayOrderResult {
  std::vector<LevelEntry> levels;
  std::vector<std::string> errors;
};
PlayOrderResult ReadPlayOrder(const std::filesystem::path& assetsDir);

// A level file from outside the set, checked by the loader against the
// folder's assets, as the entry the game plays at the place after the play
// order; nullopt with every problem in `errors`.
std::optional<LevelEntry> ReadLevelFileEntry(const std::filesystem::path& assetsDir, const std::filesystem::path& file,
                                             int position, std::vector<std::string>& errors);

// The SHA-256 of a file's bytes in hex; nullopt when it cannot be read.
std::optional<std::string> FileSha256(const std::filesystem::path& file);
// Where a level's file lives in the assets folder.
std::filesystem::path LevelFile(const std::filesystem::path& assetsDir, const std::string& id);

// Picks levels by a comma-separated list: "all", level ids ("007"), play-order
// positions ("5") and ranges of either ("3-7", "007-012"). An entry that is a
// level id is read as one before it is read as a position. The result is in
// play order, each level once; `error` names the entry that matches nothing.
std::optional<std::vector<LevelEntry>> PickLevels(const std::vector<LevelEntry>& playOrder, const std::string& list,
                                                  std::string& error);

}  // namespace pourfall::sim
