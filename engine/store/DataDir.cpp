/*
 * Chooses the folder for the player's files from the environment, without creating it, and names
 * the save file within it.
 */
#include "engine/store/DataDir.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "pourfall";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "pourfall";
  // Relative, so it follows the working directory of the process.
  return std::filesystem::path(".") / "pourfall-data";
}

std::filesystem::path StorePath(const std::filesystem::path& dataDir) { return dataDir / "player.db"; }

}  // namespace engine
