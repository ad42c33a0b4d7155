#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "Attempt.h"

namespace pourfall::sim {

// Shows a run's progress on standard error: on a terminal a bar redrawn in
// place (attempts done, attempts a second, time left); otherwise one plain
// line as each level x strategy completes.
class Progress {
 public:
  Progress(int64_t total, std::map<std::pair<std::string, std::string>, int64_t> perPair, bool terminal,
           std::FILE* out = stderr);
  void Add(const Attempt& attempt);
  // Clears the bar's line.
  void Done();

 private:
  void Draw(bool force);

  int64_t total_;
  int64_t done_ = 0;
  std::map<std::pair<std::string, std::string>, int64_t> left_;  // (level, strategy) -> attempts still to come
  std::map<std::pair<std::string, std::string>, int64_t> won_;
  bool terminal_;
  std::FILE* out_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace pourfall::sim
