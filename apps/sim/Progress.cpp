/*
 * Counts finished attempts and tells how far a run has come, as a bar on a terminal or elsewhere
 * as a line per finished level and bot. Add is called once for each attempt and Done once after
 * the last. Nothing here takes a lock, so Add must not run on two threads at once.
 */
#include "Progress.h"

#include <algorithm>

namespace pourfall::sim {

Progress::Progress(int64_t total, std::map<std::pair<std::string, std::string>, int64_t> perPair, bool terminal,
                   std::FILE* out)
    : total_(total), left_(std::move(perPair)), terminal_(terminal), out_(out) {}

void Progress::Add(const Attempt& attempt) {
  ++done_;
  const auto key = std::pair(attempt.levelId, attempt.strategy);
  if (attempt.won) ++won_[key];
  // The count meets zero at a pair's last attempt only if perPair gave that pair's exact total.
  if (--left_[key] == 0 && !terminal_) {
    const int64_t won = won_[key];
    std::fprintf(out_, "[%lld/%lld] level %s %s: %lld won\n", static_cast<long long>(done_),
                 static_cast<long long>(total_), attempt.levelId.c_str(), attempt.strategy.c_str(),
                 static_cast<long long>(won));
    std::fflush(out_);
  }
  // The last attempt forces a draw, or the 100 ms limit could leave the bar short of full.
  if (terminal_) Draw(done_ == total_);
}

void Progress::Draw(bool force) {
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
  const long left = rate > 0 ? static_cast<long>(static_cast<double>(total_ - done_) / rate + 0.5) : 0;
  constexpr int kWidth = 30;
  // Multiplied before dividing, to stay in whole numbers: 150 of 400 gives 4500 / 400 = 11 marks
  // and 19 dots.
  const int filled = total_ > 0 ? static_cast<int>(kWidth * done_ / total_) : kWidth;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(kWidth, '.');
  std::fprintf(out_, "\r[%s] %lld/%lld attempts  %.0f/s  %ld:%02ld left ", bar.c_str(), static_cast<long long>(done_),
               static_cast<long long>(total_), rate, left / 60, left % 60);
  std::fflush(out_);
}

void Progress::Done() {
  if (terminal_) std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace pourfall::sim
