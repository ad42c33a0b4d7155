#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace pourfall {

// Reads `args` (the program's name left out) into `app`'s options, the way
// both programs answer: true with `help` set when --help was asked for;
// false with `error` holding CLI11's message when the line is wrong.
inline bool ParseArguments(CLI::App& app, const std::vector<std::string>& args, bool& help, std::string& error) {
  // CLI11 takes the words last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    help = true;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace pourfall
