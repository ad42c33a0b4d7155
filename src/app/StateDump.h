#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace pourfall {

// The level as it stands, for bug reports and replay checks: level number,
// State, RemainingMoves, stored and earned currency, goal counters, and every
// tile on the board in board order (class, world x and y, footprint, colour
// id, FillPercentage, whether it sits in a slot; a layered tile's layersLeft,
// a glass's glassFill, 0 to 1, and capacity), and the bombs among them
// (kind, straight bombs' direction, x and y). Level fields are null when no
// level scene is loaded.
nlohmann::json DumpState(int64_t currencyEarned);

// False with a message when the file cannot be written.
bool WriteStateDump(const std::filesystem::path& file, const nlohmann::json& dump, std::string& error);

}  // namespace pourfall
