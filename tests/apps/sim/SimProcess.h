#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../WholeFile.h"

extern char** environ;

namespace pourfall::sim {

// Runs the built pourfall-sim as a designer runs it; its exit code, with
// what it printed in `out` and `err` (their files kept in `dir`).
inline int RunSim(std::vector<std::string> args, const std::filesystem::path& dir, std::string& out, std::string& err) {
  const std::filesystem::path outFile = dir / "stdout.txt", errFile = dir / "stderr.txt";
  args.insert(args.begin(), POURFALL_SIM_PATH);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  out = ReadFile(outFile);
  err = ReadFile(errFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace pourfall::sim
