/*
 * Feeds mutated input scripts to the parser and checks that each gives either a short printable
 * error and no taps, or taps that a replay can play to the end. Every run builds a fresh mutator
 * from the base seed plus the run's number, and failures print that seed, so one bad script can be
 * made again alone.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "JsonMutator.h"
#include "app/InputScript.h"

namespace pourfall {
namespace {

TEST(InputScriptFuzzTest, MutatedScriptsGiveReadableErrorsOrPlayableTaps) {
  const nlohmann::json script = nlohmann::json::parse(
      R"([{"t": 0.5, "tap": [-1.5, 2]}, {"t": 1.25, "tap": [0, 0]}, {"t": 3, "tap": [2.5, -1]}])");
  const fuzz::FuzzRuns runs = fuzz::FuzzRunsFromEnvironment();
  for (int i = 0; i < runs.runs; ++i) {
    const uint64_t seed = runs.seed + static_cast<uint64_t>(i);
    fuzz::JsonMutator mutator(seed);
    std::string text = mutator.Mutate(script);
    InputScriptResult r;
    ASSERT_NO_THROW(r = ParseInputScript(text, "taps.json")) << "seed " << seed;
    if (mutator.trailed()) {
      EXPECT_NE(r.error, "") << "seed " << seed << ": bytes after the list were taken";
    }
    if (!r.error.empty()) {
      EXPECT_TRUE(r.taps.empty()) << "seed " << seed;
      EXPECT_EQ(r.error.rfind("taps.json: ", 0), 0u) << "seed " << seed;
      // Errors quote parts of the script, so their length must stay bounded however long the input
      // is.
      EXPECT_LE(r.error.size(), 600u) << "seed " << seed;
      for (unsigned char c : r.error) ASSERT_FALSE(c < 0x20 || c == 0x7f) << "seed " << seed << ": " << r.error;
      continue;
    }
    // Starting from 0 also rules out a negative first time. Equal times pass, and a NaN fails the
    // comparison.
    double previous = 0;
    for (const TimedTap& tap : r.taps) {
      // A replay ends: every tap falls within a day of game time, in order, on a real point.
      EXPECT_TRUE(tap.t >= previous && tap.t <= 86400) << "seed " << seed << ": t = " << tap.t;
      EXPECT_TRUE(std::isfinite(tap.tap.x) && std::isfinite(tap.tap.y)) << "seed " << seed;
      previous = tap.t;
    }
  }
}

}  // namespace
}  // namespace pourfall
