/*
 * Pins down the random generator: a seed fixes the whole sequence, whole-number ranges leave out
 * their upper end, and float ranges take their ends in either order. The draws helper moves the
 * generator it is given forward, so the order of calls on one generator decides what later calls
 * return.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace vl {
namespace {

std::vector<int> draws(Random& r, int count, int min, int max) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(r.range(min, max));
  return out;
}

TEST(Random, ASeedGivesOneSequenceEverywhere) {
  Random a(42), b(42), c(43);
  const std::vector<int> first = draws(a, 64, 0, 1000);
  EXPECT_EQ(first, draws(b, 64, 0, 1000));
  EXPECT_NE(first, draws(c, 64, 0, 1000));
  a.seed(42);
  EXPECT_EQ(first, draws(a, 64, 0, 1000));

  // Pinned numbers: a change here breaks every recorded `--seed` run.
  Random pinned(2024);
  EXPECT_EQ(draws(pinned, 8, 20, 50), (std::vector<int>{21, 43, 22, 24, 43, 27, 31, 27}));
  // Drawn after the eight numbers above, so this value also depends on how far they moved the
  // generator.
  EXPECT_FLOAT_EQ(pinned.range(2.0f, 4.0f), 3.11357045f);

  seedRandom(7);
  const std::vector<int> run = draws(random(), 16, 0, 100);
  seedRandom(7);
  EXPECT_EQ(run, draws(random(), 16, 0, 100));
}

TEST(Random, WholeNumbersStayInTheirRange) {
  Random r(1);
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 60000; ++i) {
    const int v = r.range(0, 6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);  // the upper bound is never drawn
    ++seen[v];
  }
  // 60000 draws over six values give about 10000 each. The seed is fixed, so the counts are the
  // same on each run.
  for (int count : seen) EXPECT_NEAR(count, 10000, 500);

  EXPECT_EQ(r.range(5, 5), 5);  // empty ranges give their lower end
  EXPECT_EQ(r.range(7, 3), 7);
  EXPECT_EQ(r.range(-3, -2), -3);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range, 2^32 - 1, does not fit in an int.
    const int wide = r.range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
    const int negative = r.range(-10, -5);
    ASSERT_GE(negative, -10);
    ASSERT_LT(negative, -5);
  }
}

TEST(Random, FloatsStayBetweenTheirEnds) {
  Random r(3);
  float low = 10, high = -10;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.range(2.0f, 4.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 4.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    const float swapped = r.range(1.0f, -1.0f);
    ASSERT_GE(swapped, -1.0f);
    ASSERT_LE(swapped, 1.0f);
  }
  EXPECT_LT(low, 2.01f);  // the whole range is reached
  EXPECT_GT(high, 3.99f);
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace vl
