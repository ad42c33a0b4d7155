#pragma once

#include <span>
#include <string>

namespace pourfall {

// One line of a program's table of what its exit status means; --help and
// README list the table.
struct ExitCode {
  int code;
  const char* meaning;
};

// The table as --help ends: a heading, then a code and its meaning a line.
inline std::string ExitCodesHelp(std::span<const ExitCode> codes) {
  std::string text = "Exit codes:\n";
  for (const ExitCode& e : codes) text += "  " + std::to_string(e.code) + "  " + e.meaning + "\n";
  return text;
}

}  // namespace pourfall
