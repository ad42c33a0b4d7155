#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pourfall::sim {

// One attempt as the game's bot reported it.
struct Attempt {
  std::string levelId;
  int position = 0;  // the level's place in the play order, as the game printed it
  std::string strategy;
  int index = 0;  // its seed is the plan's seed + index
  bool won = false;
  int movesLeft = 0;
  int movesUsed = 0;
  int64_t goalsOpen = 0;
  int64_t currencyEarned = 0;
  int64_t frames = 0;
  bool stuck = false;  // ended, lost, with moves left and nothing the bot could do
  int holes = 0;       // empty slots left for good under a tile that stays
};

// The game's line for one attempt,
//   level=N result=won|lost moves_left=M currency_earned=C frames=F goals_open=G moves_used=U stuck=0|1 holes=H
// into the numbers of `attempt`; nullopt when the line is anything else.
std::optional<Attempt> ParseResultLine(std::string_view line);
// The game's last line of a bot run: won=W lost=L.
bool IsSummaryLine(std::string_view line);

// Every attempt of a run or shard as CSV, one a line after a header, in the order given.
std::string AttemptsCsv(const std::vector<Attempt>& attempts);
// Reads AttemptsCsv back; on a bad line, `error` names it and the field.
std::optional<std::vector<Attempt>> ReadAttemptsCsv(std::string_view text, const std::string& fileName,
                                                    std::string& error);

// Report order: play order, then strategy table order, then attempt.
bool AttemptBefore(const Attempt& a, const Attempt& b);

}  // namespace pourfall::sim
