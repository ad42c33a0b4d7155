#pragma once

#include <filesystem>

namespace engine {

// Where the player's files live: $XDG_DATA_HOME/pourfall, else
// $HOME/.local/share/pourfall, else ./pourfall-data. An empty or relative
// XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
std::filesystem::path DefaultDataDir();

// The save file inside a data folder.
std::filesystem::path StorePath(const std::filesystem::path& dataDir);

}  // namespace engine
