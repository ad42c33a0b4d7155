/*
 * Turns the command line into one of four outcomes: a usage error, the help text, the version or a
 * game run. The order decides when options are combined: a parse error beats --help, and --help
 * beats --version.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "App.h"
#include "CommandLine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pourfall::ParseResult parsed = pourfall::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pourfall: %s\nRun with --help for more information.\n", parsed.error.c_str());
    return pourfall::kExitUsage;
  }
  if (parsed.options.help) {
    std::fputs(pourfall::Help().c_str(), stdout);
    return pourfall::kExitOk;
  }
  if (parsed.options.version) {
    // The two literals are joined at compile time, so POURFALL_VERSION must be defined as a quoted
    // string.
    std::puts("pourfall " POURFALL_VERSION);
    return pourfall::kExitOk;
  }
  return pourfall::RunGame(parsed.options);
}
