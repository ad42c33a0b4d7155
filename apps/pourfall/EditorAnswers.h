#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pourfall {

struct Assets;

// What a level editor needs from the game, as JSON texts, so a page can ask
// without knowing the game's types.

// The pieces a level is made of: every tile template a board may place (its
// size, the params it reads, the goal that counts it), every colour (with its
// liquid's colour, and whether random colours draw from it), the goal keys
// and the shipped levels' ids.
std::string EditorCatalogue(const Assets& assets);

// Every problem of a level's JSON text, as the loader finds them:
// [{"pointer": "/Moves", "message": "..."}], empty when the game would play it.
std::string EditorLevelProblems(std::string_view levelText, const Assets& assets);

// A shipped level's file as written, for the editor to open; empty for an id
// that is not one of the assets' levels.
std::string ShippedLevelText(std::string_view id, const Assets& assets, const std::filesystem::path& assetsDir);

// A bot's attempts summed up as pourfall-sim's report.json sums them: the
// question {"level": "mine", "strategy": "greedy", "lines": [result lines the
// game printed, one an attempt, in seed order]}; {"error": "..."} for a line
// that is not a result.
std::string EstimateFigures(std::string_view question);

}  // namespace pourfall
