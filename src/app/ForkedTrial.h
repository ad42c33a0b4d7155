#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pourfall {

// Trials on exact copies of this process (engine/platform/ProcessCopies):
// each child plays on from the parent's state and answers with bytes (a few
// scores, or a picture), leaving everything the parent owns as it was.
struct ForkedTrials {
  size_t parallel = 4;      // children alive at once
  double hangSeconds = 20;  // a child still running after this is killed
  size_t maxAnswer = 4096;  // bytes a child may answer with
};

// Whether this build can fork (not in a web page).
bool CanForkTrials();

// Runs `play(i)` for every i below `count`, each in a child of its own, at
// most `limits.parallel` at a time; the answers in the order of i. An answer
// is missing for a child that crashed, hung, answered nothing or could not
// be started. Without fork every answer is missing.
std::vector<std::optional<std::string>> RunForkedTrials(size_t count, const ForkedTrials& limits,
                                                        const std::function<std::string(size_t)>& play);

}  // namespace pourfall
