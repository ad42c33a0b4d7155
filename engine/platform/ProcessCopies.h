#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Whether this build can start copies of the running process (not in a web page).
bool CanCopyProcess();

// Copies of the running process, each made where the call stands: a copy
// runs one piece of work on the state it was copied with, sends its answer
// (bytes) back and ends without destructors, exit handlers or stdio flushes,
// so it never closes or saves anything the original owns. What it would
// print goes nowhere. Copies still running when the group goes are ended.
class ProcessCopies {
 public:
  struct Limits {
    double seconds = 20;      // a copy still running after this is ended
    size_t maxAnswer = 4096;  // bytes a copy may answer with
  };
  // A copy that has ended, by the tag it was started with. Its answer is
  // missing when it crashed, threw, ran out of time or said too much.
  struct Ended {
    size_t tag = 0;
    std::optional<std::string> answer;
  };

  ProcessCopies() = default;
  ProcessCopies(const ProcessCopies&) = delete;
  ProcessCopies& operator=(const ProcessCopies&) = delete;
  ~ProcessCopies();

  // Starts a copy that answers with what `work` returns; false when no copy
  // could be made.
  bool Start(size_t tag, const std::function<std::string()>& work, const Limits& limits);
  // Waits until at least one copy has ended (or run out of time, and is
  // ended here) and gives those; nothing when none runs.
  std::vector<Ended> AwaitEnded();
  size_t running() const { return running_.size(); }

 private:
  struct Copy {
    size_t tag = 0;
    int pid = -1;
    int answerFd = -1;  // read end of its pipe
    size_t maxAnswer = 0;
    std::chrono::steady_clock::time_point deadline;
    std::string bytes;
  };
  // Ends the copy at `at` (killing it first when `kill`) and gives its answer.
  Ended Finish(size_t at, bool kill);

  std::vector<Copy> running_;
};

}  // namespace engine
