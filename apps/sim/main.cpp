/*
 * Parses the command line and, unless it is wrong or asks for help, hands the options to one of
 * three runs whose result is the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "SimCommandLine.h"
#include "SimExitCodes.h"
#include "SimRun.h"
#include "Tune.h"

int main(int argc, char** argv) {
  using namespace pourfall::sim;
  std::vector<std::string> args(argv + 1, argv + argc);
  SimParseResult parsed = ParseSimCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pourfall-sim: %s\nRun with --help for more information.\n", parsed.error.c_str());
    return kExitUsage;
  }
  if (parsed.options.help) {
    std::fputs(SimHelp().c_str(), stdout);
    return kExitOk;
  }
  // Tested before merge, so tune wins if both are set.
  if (parsed.options.tune) return RunTune(parsed.options);
  return parsed.options.merge ? RunMerge(parsed.options) : RunSimulation(parsed.options);
}
