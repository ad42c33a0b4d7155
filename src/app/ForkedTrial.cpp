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
  const size_t parallel = std::max<size_t>(limits.parallel, 1);
  const engine::ProcessCopies::Limits each{.seconds = limits.hangSeconds, .maxAnswer = limits.maxAnswer};
  engine::ProcessCopies copies;
  size_t next = 0;
  while (next < count || copies.running() > 0) {
    for (; next < count && copies.running() < parallel; ++next) {
      const size_t index = next;
      copies.Start(index, [&play, index] { return play(index); }, each);  // a trial not started stays missing
    }
    for (engine::ProcessCopies::Ended& ended : copies.AwaitEnded()) answers[ended.tag] = std::move(ended.answer);
  }
  return answers;
}

}  // namespace pourfall
