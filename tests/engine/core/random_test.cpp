/*
 * Checks the random generator for repeatable sequences and for the limits of its integer and float
 * ranges. Seeds are fixed, so the statistical checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(RandomTest, SameSeedReplaysTheSameDraws) {
  Random a(42), b(42), c(43);
  std::vector<int> da, db, dc;
  for (int i = 0; i < 50; ++i) {
    da.push_back(a.Range(1000));
    db.push_back(b.Range(1000));
    dc.push_back(c.Range(1000));
  }
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);
  a.Seed(42);
  EXPECT_EQ(a.Range(1000), da[0]) << "reseeding restarts the sequence";
}

TEST(RandomTest, IntegersStayInTheHalfOpenRangeAndCoverIt) {
  Random r(7);
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 6000; ++i) {
    int v = r.Range(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++seen[v];
  }
  // Even draws would give 1000 per value; 800 leaves room for chance but catches a value that is
  // clearly too rare.
  for (int count : seen) EXPECT_GT(count, 800);
  // An empty or negative range gives the lower bound instead of failing.
  EXPECT_EQ(r.Range(0), 0);
  EXPECT_EQ(r.Range(-3), 0);
  EXPECT_EQ(r.Range(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    int v = r.Range(-2, 3);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 3);
  }
}

TEST(RandomTest, FloatsStayInTheClosedRange) {
  Random r(9);
  // Both start on the wrong side, so the first draw replaces them.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(0.15f, 0.65f);
    ASSERT_GE(v, 0.15f);
    ASSERT_LE(v, 0.65f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.16f);
  EXPECT_GT(hi, 0.64f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace engine
