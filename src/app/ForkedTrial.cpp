/*
 * Plays numbered trials on copies of the process, starting new ones as others end. Copies may
 * finish in any order, since each answer goes into the slot its tag names.
 */
#include "app/ForkedTrial.h"

#include <algorithm>
#include <utility>

#include "engine/platform/ProcessCopies.h"

namespace pourfall {

bool CanForkTrials() { return engine::CanCopyProcess(); }

std::vector<std::optional<std::string>> RunForkedTrials(size_t count, const ForkedTrials& limits,
                                                        const std::function<std::string(size_t)>& play) {
  std::vector<std::optional<std::string>> answers(count);
  if (!CanForkTrials()) return answers;
  // With a limit of zero the inner loop would start nothing and the outer loop would never finish.
  const size_t parallel = std::max<size_t>(limits.parallel, 1);
  const engine::ProcessCopies::Limits each{.seconds = limits.hangSeconds, .maxAnswer = limits.maxAnswer};
  engine::ProcessCopies copies;
  size_t next = 0;
  while (next < count || copies.running() > 0) {
    // For a count of 6 and a limit of 4, trials 0 to 3 start at once, and 4 and 5 follow as
    // running ones end.
    for (; next < count && copies.running() < parallel; ++next) {
      const size_t index = next;
      // A trial that cannot be started keeps its answer missing.
      const auto trial = [&play, index] { return play(index); };
      copies.Start(index, trial, each);
    }
    for (engine::ProcessCopies::Ended& ended : copies.AwaitEnded()) answers[ended.tag] = std::move(ended.answer);
  }
  return answers;
}

}  // namespace pourfall
