/*
 * Turns bot attempts into text and back: it parses the game's result lines, writes attempts as
 * CSV, reads that CSV again and gives the order for reports. Both parsers cut their text with
 * Split and take numbers through ReadNumber, so a field has to be a plain number from end to end.
 * A result line fills the play position and the outcome but leaves levelId, strategy and index to
 * the caller. The CSV header, writer and reader share one column order, so a column has to change
 * in all three together.
 */
#include "Attempt.h"

#include <charconv>
#include <sstream>
#include <tuple>

#include "Plan.h"

namespace pourfall::sim {
namespace {

template <typename T>
bool ReadNumber(std::string_view text, T& value) {
  // from_chars would read "-3" into a signed type, so a sign is refused before it gets the text;
  // front() needs the empty test first.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests matter: "12x" parses as 12 but stops before the x, and a number too big for T comes
  // back with an error code.
  return ec == std::errc() && end == text.data() + text.size();
}

// The parts are views into `text`, which must outlive them. Empty fields are kept: "a,,b" gives
// three parts, and an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

constexpr const char* kCsvHeader =
    "level,position,strategy,attempt,result,moves_left,moves_used,goals_open,currency_earned,frames,stuck,holes";

// A flag written 0 or 1.
bool ReadFlag(std::string_view text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

}  // namespace

// Strict about layout: the keys must come in this order with single spaces, since a second space
// makes an extra empty field and the count no longer fits.
std::optional<Attempt> ParseResultLine(std::string_view line) {
  static constexpr const char* kKeys[] = {
      "level", "result", "moves_left", "currency_earned", "frames", "goals_open", "moves_used", "stuck", "holes"};
  std::vector<std::string_view> fields = Split(line, ' ');
  if (fields.size() != std::size(kKeys)) return std::nullopt;
  std::string_view values[std::size(kKeys)];
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string_view key = kKeys[i];
    // The first test proves the field is at least as long as the key, so the second substr starts
    // at most at its end and cannot throw.
    if (fields[i].substr(0, key.size()) != key || fields[i].substr(key.size(), 1) != "=") return std::nullopt;
    values[i] = fields[i].substr(key.size() + 1);
  }
  Attempt a;
  if (values[1] != "won" && values[1] != "lost") return std::nullopt;
  a.won = values[1] == "won";
  // The indexes follow kKeys, not the order of Attempt's members.
  if (!ReadNumber(values[0], a.position) || !ReadNumber(values[2], a.movesLeft) ||
      !ReadNumber(values[3], a.currencyEarned) || !ReadNumber(values[4], a.frames) ||
      !ReadNumber(values[5], a.goalsOpen) || !ReadNumber(values[6], a.movesUsed) || !ReadFlag(values[7], a.stuck) ||
      !ReadNumber(values[8], a.holes)) {
    return std::nullopt;
  }
  return a;
}

bool IsSummaryLine(std::string_view line) {
  std::vector<std::string_view> fields = Split(line, ' ');
  int won = 0, lost = 0;
  return fields.size() == 2 && fields[0].substr(0, 4) == "won=" && fields[1].substr(0, 5) == "lost=" &&
         ReadNumber(fields[0].substr(4), won) && ReadNumber(fields[1].substr(5), lost);
}

std::string AttemptsCsv(const std::vector<Attempt>& attempts) {
  std::ostringstream out;
  out << kCsvHeader << '\n';
  for (const Attempt& a : attempts) {
    out << a.levelId << ',' << a.position << ',' << a.strategy << ',' << a.index << ',' << (a.won ? "won" : "lost")
        << ',' << a.movesLeft << ',' << a.movesUsed << ',' << a.goalsOpen << ',' << a.currencyEarned << ',' << a.frames
        << ',' << (a.stuck ? 1 : 0) << ',' << a.holes << '\n';
  }
  return out.str();
}

std::optional<std::vector<Attempt>> ReadAttemptsCsv(std::string_view text, const std::string& fileName,
                                                    std::string& error) {
  std::vector<std::string_view> lines = Split(text, '\n');
  // The writer ends its last line with a newline, which Split turns into one empty part. Just that
  // one is dropped; another blank line fails the field count below.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty() || lines.front() != kCsvHeader) {
    error = fileName + ": line 1: wants the header " + kCsvHeader;
    return std::nullopt;
  }
  std::vector<std::string_view> names = Split(kCsvHeader, ',');
  std::vector<Attempt> attempts;
  for (size_t n = 1; n < lines.size(); ++n) {
    std::vector<std::string_view> f = Split(lines[n], ',');
    // Takes a column's index, or names.size() for a wrong field count. Line n = 1 is the first
    // after the header, hence n + 1 in the message.
    auto fail = [&](size_t field) {
      error = fileName + ": line " + std::to_string(n + 1) + ": " +
              (field < names.size() ? "field " + std::string(names[field]) + " is not valid"
                                    : "wants " + std::to_string(names.size()) + " fields");
      return std::nullopt;
    };
    if (f.size() != names.size()) return fail(names.size());
    Attempt a;
    a.levelId = f[0];
    a.strategy = f[2];
    if (a.levelId.empty()) return fail(0);
    if (!ReadNumber(f[1], a.position)) return fail(1);
    // An unknown strategy ranks as the table's size.
    if (StrategyRank(a.strategy) == static_cast<int>(kStrategies.size())) return fail(2);
    if (!ReadNumber(f[3], a.index)) return fail(3);
    if (f[4] != "won" && f[4] != "lost") return fail(4);
    a.won = f[4] == "won";
    if (!ReadNumber(f[5], a.movesLeft)) return fail(5);
    if (!ReadNumber(f[6], a.movesUsed)) return fail(6);
    if (!ReadNumber(f[7], a.goalsOpen)) return fail(7);
    if (!ReadNumber(f[8], a.currencyEarned)) return fail(8);
    if (!ReadNumber(f[9], a.frames)) return fail(9);
    if (!ReadFlag(f[10], a.stuck)) return fail(10);
    if (!ReadNumber(f[11], a.holes)) return fail(11);
    attempts.push_back(std::move(a));
  }
  return attempts;
}

bool AttemptBefore(const Attempt& a, const Attempt& b) {
  // Compares ranks, not names, so "random" comes before "greedy" as in the table.
  return std::tuple(a.position, StrategyRank(a.strategy), a.index) <
         std::tuple(b.position, StrategyRank(b.strategy), b.index);
}

}  // namespace pourfall::sim
