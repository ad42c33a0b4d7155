/*
 * Runs work in forked children and gathers their answers over pipes, one pipe per child. Start
 * forks; the child writes its answer's length and then the answer, while the original keeps the
 * read end and a deadline in running_. AwaitEnded polls those read ends, collects bytes and passes
 * each child that closed its pipe, overran its time or said too much to Finish, which reaps it and
 * decodes the answer. Where fork is unavailable, Start reports false and AwaitEnded returns
 * nothing.
 */
#include "engine/platform/ProcessCopies.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__EMSCRIPTEN__) || !__has_include(<unistd.h>)
#define ENGINE_NO_FORK 1
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace engine {

#ifdef ENGINE_NO_FORK

bool CanCopyProcess() { return false; }

ProcessCopies::~ProcessCopies() = default;

bool ProcessCopies::Start(size_t, const std::function<std::string()>&, const Limits&) { return false; }

std::vector<ProcessCopies::Ended> ProcessCopies::AwaitEnded() { return {}; }

#else

namespace {

using Clock = std::chrono::steady_clock;

// Writes all of `data`, as a pipe may take it in parts.
bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void WorkInCopy(int answerFd, size_t maxAnswer, const std::function<std::string()>& work) {
  // Whatever the copy would print belongs to no one.
  if (int null = ::open("/dev/null", O_WRONLY); null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  // Reap accepts only 0, so 2 (the work threw) and 3 (too long or not written) both leave the
  // answer missing.
  int code = 0;
  try {
    const std::string answer = work();
    if (answer.size() > maxAnswer) ::_exit(3);
    const uint64_t n = answer.size();
    if (!WriteAll(answerFd, &n, sizeof n) || !WriteAll(answerFd, answer.data(), answer.size())) code = 3;
  } catch (...) {
    code = 2;
  }
  // _exit, not exit: no destructors, atexit handlers or stdio flushes of the original's state.
  ::_exit(code);
}

// The answer in `bytes` (its length, then itself), when it is whole.
std::optional<std::string> Decode(const std::string& bytes, size_t maxAnswer) {
  uint64_t n = 0;
  if (bytes.size() < sizeof n) return std::nullopt;
  std::memcpy(&n, bytes.data(), sizeof n);
  // The size check above keeps this subtraction from wrapping. A 5-byte answer arrives as 13
  // bytes: 13 - 8 equals the stored 5, while a cut-off one fails.
  if (n > maxAnswer || bytes.size() - sizeof n != n) return std::nullopt;
  return bytes.substr(sizeof n);
}

// Reaps the copy; true when it ended by itself with code 0.
bool Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool CanCopyProcess() { return true; }

ProcessCopies::~ProcessCopies() {
  while (!running_.empty()) Finish(running_.size() - 1, true);
}

// The original closes its write end right after the fork: otherwise read would never report the
// end of the answer, and copies started later would inherit it.
bool ProcessCopies::Start(size_t tag, const std::function<std::string()>& work, const Limits& limits) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.seconds));
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Inherited read ends would keep the siblings' pipes open after the original closes them.
    for (const Copy& sibling : running_) ::close(sibling.answerFd);
    WorkInCopy(fds[1], limits.maxAnswer, work);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return false;
  }
  running_.push_back({tag, pid, fds[0], limits.maxAnswer, Clock::now() + limit, {}});
  return true;
}

// Erases the entry, so references into running_ are void afterwards and later indices move down by
// one.
ProcessCopies::Ended ProcessCopies::Finish(size_t at, bool kill) {
  Copy& c = running_[at];
  ::close(c.answerFd);
  if (kill) ::kill(c.pid, SIGKILL);
  // Waits even after a kill, so no zombie process stays behind.
  const bool clean = Reap(c.pid);
  Ended ended{c.tag, clean && !kill ? Decode(c.bytes, c.maxAnswer) : std::nullopt};
  running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(at));
  return ended;
}

std::vector<ProcessCopies::Ended> ProcessCopies::AwaitEnded() {
  std::vector<Ended> ended;
  while (ended.empty() && !running_.empty()) {
    std::vector<pollfd> polls;
    Clock::time_point soonest = running_.front().deadline;
    for (const Copy& c : running_) {
      polls.push_back({c.answerFd, POLLIN, 0});
      soonest = std::min(soonest, c.deadline);
    }
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - Clock::now()).count();
    // The cast drops part of a millisecond, so one is added to avoid waking just before the
    // deadline: 2.7 ms left becomes 2, then 3. A passed deadline clamps to 0, as a negative
    // timeout would make poll wait forever.
    int ready = ::poll(polls.data(), polls.size(), static_cast<int>(std::clamp<long long>(wait + 1, 0, 60'000)));
    if (ready < 0 && errno != EINTR) {
      // Nothing more can be heard: end them all, their answers missing.
      while (!running_.empty()) ended.push_back(Finish(running_.size() - 1, true));
      break;
    }
    // From the back, so erasing keeps the earlier indices.
    for (size_t i = running_.size(); i-- > 0;) {
      Copy& c = running_[i];
      if (polls[i].revents != 0) {
        char buffer[1 << 16];
        ssize_t n = ::read(c.answerFd, buffer, sizeof buffer);
        if (n > 0) {
          c.bytes.append(buffer, static_cast<size_t>(n));
          // With the default limit of 4096, up to 4104 bytes pass, counting the 8 of the length.
          if (c.bytes.size() > sizeof(uint64_t) + c.maxAnswer) ended.push_back(Finish(i, true));
          continue;
        }
        if (n == 0 || errno != EINTR) ended.push_back(Finish(i, false));  // the end of its answer
        continue;
      }
      if (Clock::now() >= c.deadline) ended.push_back(Finish(i, true));
    }
  }
  return ended;
}

#endif

}  // namespace engine
