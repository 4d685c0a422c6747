// The cost of uploads learned as they happen, and the budget check made
// before an upload instead of after it.
#include <gtest/gtest.h>

#include "platform/gfx/upload_cost.h"

namespace vl::gfx {
namespace {

constexpr std::size_t kMiB = 1 << 20;

TEST(UploadCost, LearnsFromRecentUploadsAndStopsBeforeOneThatWouldOverrun) {
  UploadCost cost;
  EXPECT_TRUE(cost.fits(64 * kMiB, 1.0, 2.5)) << "nothing learned yet: only the time spent counts";
  EXPECT_FALSE(cost.fits(kMiB, 2.6, 2.5));
  cost.learn(kMiB, 1.0);
  EXPECT_DOUBLE_EQ(cost.expectedMs(2 * kMiB), 2.0) << "the first upload sets the rate";
  cost.learn(kMiB, 2.0);
  EXPECT_DOUBLE_EQ(cost.expectedMs(kMiB), 1.25) << "later ones move it a quarter of the way";
  cost.learn(0, 5.0);
  cost.learn(kMiB, -1.0);
  EXPECT_DOUBLE_EQ(cost.expectedMs(kMiB), 1.25) << "an empty or unmeasured upload teaches nothing";

  struct Case {
    std::size_t bytes;
    double spent, budget;
    bool fits;
  };
  const Case cases[] = {
      {kMiB, 0.0, 2.5, true},        // 1.25 of 2.5
      {2 * kMiB, 0.0, 2.5, true},    // exactly the budget
      {kMiB, 1.3, 2.5, false},       // 1.3 spent: 2.55 would overrun
      {kMiB / 4, 2.0, 2.5, true},    // a small one still fits
      {3 * kMiB, 0.0, 2.5, false},   // never fits: the caller uploads it first in a frame
  };
  for (const Case& c : cases) EXPECT_EQ(cost.fits(c.bytes, c.spent, c.budget), c.fits) << c.bytes << " " << c.spent;
}

}  // namespace
}  // namespace vl::gfx
