#pragma once

#include <CLI/CLI.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "util/MessageText.h"

namespace pourfall {

// A number from `low` to `high`, checked as CLI11's range check does, with the
// help kept to the option's own words. That check lets NaN through (every
// comparison with it is false), so a number that is not finite is refused here
// in the range check's words.
inline CLI::Validator InRange(double low, double high) {
  CLI::Range range(low, high);
  return CLI::Validator(
      [range, low, high](std::string& text) -> std::string {
        std::string problem = range(text);
        double value = 0;
        if (problem.empty() && CLI::detail::lexical_cast(text, value) && !std::isfinite(value)) {
          problem = "Value " + text + " not in range " + std::to_string(low) + " to " + std::to_string(high);
        }
        return problem;
      },
      "");
}

// Reads `args` (the program's name left out) into `app`'s options, the way
// both programs answer: true with `help` set when --help was asked for;
// false with `error` holding CLI11's message when the line is wrong, the
// words it echoes made readable.
inline bool ParseArguments(CLI::App& app, const std::vector<std::string>& args, bool& help, std::string& error) {
  // CLI11 takes the words last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    help = true;
  } catch (const CLI::ParseError& e) {
    error = Readable(e.what());
    return false;
  }
  return true;
}

}  // namespace pourfall
