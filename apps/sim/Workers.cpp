/*
 * Runs a queue of child processes from a single poll loop, each child writing into its own pair of
 * pipes. PlayUnits fills the free slots, gathers output in each Worker's buffers, turns finished
 * lines into attempts and reaps a process once both of its pipes have ended. A Worker passes
 * through Start, then reads, then Finish or Stop. Its pid is -1 once either has waited for it, so
 * no process is waited for twice.
 */
#include "Workers.h"
#include "util/MessageText.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>

extern char** environ;

namespace pourfall::sim {
namespace {

// An open pipe end, closed with its owner.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  // A copy would close the same descriptor twice, perhaps after its number had been given to
  // another pipe.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// One running game process and what it has said so far.
struct Worker {
  WorkUnit unit;
  std::optional<size_t> preview;  // into the preview jobs, for a process drawing one
  std::vector<std::string> argv;
  pid_t pid = -1;
  Fd out, err;
  std::string outText, errText;
  // Result lines accepted so far; it numbers the next attempt and is checked against the unit's
  // count at the end.
  int results = 0;
};

std::string Describe(const Worker& w) {
  std::string text;
  for (const std::string& a : w.argv) text += (text.empty() ? "" : " ") + a;
  return text;
}

// Its last lines of errors, for the message.
std::string Tail(const std::string& text) {
  constexpr size_t kKeep = 600;
  std::string t = text.size() > kKeep ? "..." + text.substr(text.size() - kKeep) : text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t;
}

// Spawns the process and leaves the read ends of its pipes in the worker; returns an empty string
// on success. The write ends close on return, so the child holds the last copies and its exit ends
// the streams.
std::string Start(Worker& w) {
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps this pipe out of the other children, which would otherwise hold it open
  // after its own process ended. The dup2 actions below give the child copies without that flag.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
  Fd outRead(outPipe[0]), outWrite(outPipe[1]);
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
  Fd errRead(errPipe[0]), errWrite(errPipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outWrite.fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errWrite.fd, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : w.argv) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = ::posix_spawn(&w.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number, so rc is read here and not errno.
  if (rc != 0) return "cannot start " + w.argv[0] + ": " + std::strerror(rc);
  // The worker's descriptors are still -1, so after the swap the local owners have nothing to
  // close.
  std::swap(w.out.fd, outRead.fd);
  std::swap(w.err.fd, errRead.fd);
  return "";
}

// Reads what is there; false at the end of the stream.
bool Drain(Fd& fd, std::string& into) {
  char buffer[4096];
  ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
  // An interrupted or empty read is not the end of the stream; the next poll comes back to it.
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) {
    // Closing sets the descriptor to -1, which takes it out of the next poll and tells PlayUnits
    // that this stream is done.
    fd.Close();
    return false;
  }
  into.append(buffer, static_cast<size_t>(n));
  return true;
}

// Hands on each whole line of output; an error for a line that is not a result.
std::string TakeLines(Worker& w, const Plan& plan, const std::function<void(const Attempt&)>& onAttempt,
                      std::vector<Attempt>& into) {
  if (w.preview) {
    // It says where it wrote the picture, which is known.
    w.outText.clear();
    return "";
  }
  size_t end;
  // A partial last line stays in outText until the rest of it arrives.
  while ((end = w.outText.find('\n')) != std::string::npos) {
    std::string line = w.outText.substr(0, end);
    w.outText.erase(0, end + 1);
    if (IsSummaryLine(line)) continue;
    std::optional<Attempt> a = ParseResultLine(line);
    const LevelEntry& level = plan.levels[w.unit.level];
    if (!a) return Describe(w) + ": printed " + Quote(line) + ", not a result line";
    // The count is checked as well as the position, so a surplus line is an error instead of an
    // index belonging to another unit.
    if (a->position != level.position || w.results >= w.unit.count) {
      return Describe(w) + ": printed " + Quote(line) + ", not the result of level " + level.id + " at position " +
             std::to_string(level.position);
    }
    a->levelId = level.id;
    a->strategy = plan.strategies[w.unit.strategy];
    // A unit with first 40 and count 20 gives its third result index 42.
    a->index = w.unit.first + w.results++;
    onAttempt(*a);
    into.push_back(std::move(*a));
  }
  return "";
}

// Waits for the process; an error unless it ended well with every result.
std::string Finish(Worker& w) {
  int status = 0;
  while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
  }
  w.pid = -1;
  std::string what = Describe(w);
  if (WIFSIGNALED(status))
    return what + ": killed by signal " + std::to_string(WTERMSIG(status)) + "\n" + Tail(w.errText);
  if (WEXITSTATUS(status) != 0)
    return what + ": exited " + std::to_string(WEXITSTATUS(status)) + "\n" + Tail(w.errText);
  if (w.preview) return "";
  if (!w.outText.empty()) return what + ": ended in the middle of a line: " + Quote(w.outText);
  if (w.results != w.unit.count) {
    return what + ": reported " + std::to_string(w.results) + " of " + std::to_string(w.unit.count) + " attempts";
  }
  return "";
}

void Stop(Worker& w) {
  // kill with -1 or 0 would signal a whole set of processes, so a worker not started or already
  // reaped is skipped.
  if (w.pid <= 0) return;
  ::kill(w.pid, SIGTERM);
  int status = 0;
  while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
  }
  w.pid = -1;
}

}  // namespace

// The seed moves on with the unit's first attempt: plan seed 1000 and first 40 give --seed 1040,
// so units of one level start from different seeds.
std::vector<std::string> WorkerArguments(const GameCommand& command, const Plan& plan, const WorkUnit& unit) {
  const LevelEntry& level = plan.levels[unit.level];
  return {command.game.string(),
          "--headless",
          "--autoplay",
          plan.strategies[unit.strategy],
          level.file.empty() ? "--level-id" : "--level-file",
          level.file.empty() ? level.id : level.file,
          "--attempts",
          std::to_string(unit.count),
          "--seed",
          std::to_string(plan.seed + static_cast<uint64_t>(unit.first)),
          "--assets",
          command.assets.string()};
}

std::vector<std::string> PreviewArguments(const GameCommand& command, const Plan& plan, const PreviewJob& job) {
  const LevelEntry& level = plan.levels[job.level];
  return {command.game.string(),
          "--preview",
          job.file.string(),
          level.file.empty() ? "--level-id" : "--level-file",
          level.file.empty() ? level.id : level.file,
          "--seed",
          std::to_string(plan.seed),
          "--assets",
          command.assets.string()};
}

PlayResult PlayUnits(const Plan& plan, const std::vector<WorkUnit>& units, const std::vector<PreviewJob>& previews,
                     const GameCommand& command, int jobs, const std::function<void(const Attempt&)>& onAttempt) {
  PlayResult result;
  result.previewErrors.resize(previews.size());
  // A few short processes, first: a long run has its pictures in its first seconds.
  size_t nextPreview = 0;
  std::deque<WorkUnit> waiting(units.begin(), units.end());
  // A Worker cannot be copied or moved because of its Fds, and the poll loop keeps pointers to it,
  // so each lives on the heap.
  std::vector<std::unique_ptr<Worker>> running;
  // Stops and reaps every process still running before returning, and keeps the attempts gathered
  // so far in the result.
  auto fail = [&](std::string error) {
    for (auto& w : running) Stop(*w);
    result.error = std::move(error);
    return result;
  };
  while (nextPreview < previews.size() || !waiting.empty() || !running.empty()) {
    // Tops up the free slots; a jobs value below 1 counts as 1, as otherwise nothing would ever
    // start.
    while ((nextPreview < previews.size() || !waiting.empty()) &&
           static_cast<int>(running.size()) < std::max(1, jobs)) {
      auto w = std::make_unique<Worker>();
      if (nextPreview < previews.size()) {
        w->preview = nextPreview++;
        w->argv = PreviewArguments(command, plan, previews[*w->preview]);
        if (std::string error = Start(*w); !error.empty()) {
          result.previewErrors[*w->preview] = error;
          continue;
        }
      } else {
        w->unit = waiting.front();
        waiting.pop_front();
        w->argv = WorkerArguments(command, plan, w->unit);
        if (std::string error = Start(*w); !error.empty()) return fail(error);
      }
      running.push_back(std::move(w));
    }
    // Polling no descriptors without a timeout would never return.
    if (running.empty()) continue;  // every preview left failed to start
    std::vector<pollfd> fds;
    std::vector<std::pair<Worker*, bool>> owners;  // worker, whether it is its standard output
    for (auto& w : running) {
      // A stream that has ended is left out. Each worker here still has at least one open, as
      // those with none were removed in the round before.
      if (w->out.fd >= 0) fds.push_back({w->out.fd, POLLIN, 0}), owners.emplace_back(w.get(), true);
      if (w->err.fd >= 0) fds.push_back({w->err.fd, POLLIN, 0}), owners.emplace_back(w.get(), false);
    }
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
      return fail(std::string("poll: ") + std::strerror(errno));
    for (size_t i = 0; i < fds.size(); ++i) {
      // A hang-up counts as readable, since only a read finds the end of the stream. After an
      // interrupted poll the flags are still 0 and every entry is skipped.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      auto [w, isOut] = owners[i];
      Drain(isOut ? w->out : w->err, isOut ? w->outText : w->errText);
      // Only the end of a game's log is shown, so only that is kept.
      constexpr size_t kKeptLog = 8192;
      if (w->errText.size() > kKeptLog) w->errText.erase(0, w->errText.size() - kKeptLog);
      if (isOut) {
        if (std::string error = TakeLines(*w, plan, onAttempt, result.attempts); !error.empty()) return fail(error);
      }
    }
    for (size_t i = 0; i < running.size();) {
      Worker& w = *running[i];
      if (w.out.fd >= 0 || w.err.fd >= 0) {
        ++i;
        continue;
      }
      // A failed unit is still in the running list when fail stops them all, but Finish has
      // cleared its pid, so Stop passes over it.
      std::string error = Finish(w);
      if (w.preview)
        result.previewErrors[*w.preview] = std::move(error);
      else if (!error.empty())
        return fail(error);
      // The next worker slides into place i, so i stays as it is.
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return result;
}

}  // namespace pourfall::sim
