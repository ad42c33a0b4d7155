#include <cstdio>
#include <string>
#include <vector>

#include "App.h"
#include "CommandLine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pourfall::ParseResult parsed = pourfall::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pourfall: %s\n%s", parsed.error.c_str(), pourfall::Usage());
    return pourfall::kExitUsage;
  }
  if (parsed.options.help) {
    std::fputs(pourfall::Usage(), stdout);
    return pourfall::kExitOk;
  }
  if (parsed.options.version) {
    std::puts("pourfall " POURFALL_VERSION);
    return pourfall::kExitOk;
  }
  return pourfall::RunGame(parsed.options);
}
