#include "app/ForkedTrial.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cerrno>
#include <cstring>

#if defined(__EMSCRIPTEN__) || !__has_include(<unistd.h>)
#define POURFALL_NO_FORK 1
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace pourfall {

#ifdef POURFALL_NO_FORK

bool CanForkTrials() { return false; }

std::vector<std::optional<std::string>> RunForkedTrials(size_t count, const ForkedTrials&,
                                                        const std::function<std::string(size_t)>&) {
  return std::vector<std::optional<std::string>>(count);
}

#else

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  size_t index = 0;
  pid_t pid = -1;
  int answerFd = -1;  // read end of its pipe
  Clock::time_point deadline;
  std::string bytes;
};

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

[[noreturn]] void PlayInChild(int answerFd, size_t index, size_t maxAnswer,
                              const std::function<std::string(size_t)>& play) {
  // Whatever the copy would print belongs to no one.
  if (int null = ::open("/dev/null", O_WRONLY); null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  int code = 0;
  try {
    const std::string answer = play(index);
    if (answer.size() > maxAnswer) ::_exit(3);
    const uint64_t n = answer.size();
    if (!WriteAll(answerFd, &n, sizeof n) || !WriteAll(answerFd, answer.data(), answer.size())) code = 3;
  } catch (...) {
    code = 2;
  }
  // _exit, not exit: no destructors, atexit handlers or stdio flushes of the parent's state.
  ::_exit(code);
}

// The answer in `bytes` (its length, then itself), when it is whole.
std::optional<std::string> Decode(const std::string& bytes, size_t maxAnswer) {
  uint64_t n = 0;
  if (bytes.size() < sizeof n) return std::nullopt;
  std::memcpy(&n, bytes.data(), sizeof n);
  if (n > maxAnswer || bytes.size() - sizeof n != n) return std::nullopt;
  return bytes.substr(sizeof n);
}

// Reaps the child; true when it ended by itself with code 0.
bool Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool CanForkTrials() { return true; }

std::vector<std::optional<std::string>> RunForkedTrials(size_t count, const ForkedTrials& limits,
                                                        const std::function<std::string(size_t)>& play) {
  std::vector<std::optional<std::string>> answers(count);
  std::vector<Child> running;
  const size_t parallel = std::max<size_t>(limits.parallel, 1);
  const auto hang = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.hangSeconds));
  size_t next = 0;

  auto finish = [&](size_t at, bool killed) {
    Child& c = running[at];
    ::close(c.answerFd);
    if (killed) ::kill(c.pid, SIGKILL);
    bool clean = Reap(c.pid);
    if (clean && !killed) answers[c.index] = Decode(c.bytes, limits.maxAnswer);
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(at));
  };

  while (next < count || !running.empty()) {
    while (next < count && running.size() < parallel) {
      int fds[2];
      if (::pipe(fds) != 0) {
        ++next;  // no pipe, no trial: its answer stays missing
        continue;
      }
      const size_t index = next++;
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        for (const Child& sibling : running) ::close(sibling.answerFd);
        PlayInChild(fds[1], index, limits.maxAnswer, play);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        continue;
      }
      running.push_back({index, pid, fds[0], Clock::now() + hang, {}});
    }
    if (running.empty()) continue;

    std::vector<pollfd> polls;
    Clock::time_point soonest = running.front().deadline;
    for (const Child& c : running) {
      polls.push_back({c.answerFd, POLLIN, 0});
      soonest = std::min(soonest, c.deadline);
    }
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - Clock::now()).count();
    int ready = ::poll(polls.data(), polls.size(), static_cast<int>(std::clamp<long long>(wait + 1, 0, 60'000)));
    if (ready < 0 && errno != EINTR) {
      // Nothing more can be heard: stop them all, their answers missing.
      while (!running.empty()) finish(0, true);
      break;
    }
    // From the back, so erasing keeps the earlier indices.
    for (size_t i = running.size(); i-- > 0;) {
      Child& c = running[i];
      if (polls[i].revents != 0) {
        char buffer[1 << 16];
        ssize_t n = ::read(c.answerFd, buffer, sizeof buffer);
        if (n > 0) {
          c.bytes.append(buffer, static_cast<size_t>(n));
          if (c.bytes.size() > sizeof(uint64_t) + limits.maxAnswer) finish(i, true);
          continue;
        }
        if (n == 0 || errno != EINTR) finish(i, false);  // the end of its answer
        continue;
      }
      if (Clock::now() >= c.deadline) finish(i, true);
    }
  }
  return answers;
}

#endif

}  // namespace pourfall
