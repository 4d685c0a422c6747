// The card machine's amount and the carried box's bob.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/random.h"
#include "studio2d/customer.h"
#include "studio2d/store_manager.h"

namespace vl {
namespace {

// The machine types digits onto "$" until the amount passes 10: over many
// seeds every sale ends on two digits from $55 to $99, and both ends occur.
TEST(StoreSale, AmountIsTwoDigitsFrom55To99OverManySeeds) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 4000; ++seed) {
    Random rng(seed);
    std::string text = "$";
    int digits = 0;
    while (amountOf(text) <= 10) {
      text += std::to_string(drawAmountDigit(rng));
      ++digits;
      ASSERT_LE(digits, 2) << text;
    }
    const int amount = amountOf(text);
    ASSERT_GE(amount, 55) << text;
    ASSERT_LE(amount, 99) << text;
    ASSERT_EQ(text.size(), 3u) << text;
    seen.insert(amount);
  }
  EXPECT_TRUE(seen.count(55));
  EXPECT_TRUE(seen.count(99));
  EXPECT_EQ(seen.size(), 25u);  // 5 x 5 digit pairs
}

TEST(StoreSale, AmountReadsTheNumberAfterTheDollar) {
  const struct {
    const char* text;
    int amount;
  } cases[] = {{"$", 0}, {"$7", 7}, {"$79", 79}, {"", 0}, {"no", 0}};
  for (const auto& c : cases) EXPECT_EQ(amountOf(c.text), c.amount) << c.text;
}

TEST(StoreSale, BoxBobsBetween55And60OncePerSecond) {
  EXPECT_FLOAT_EQ(BoxMovements::bobY(0), 55);
  EXPECT_FLOAT_EQ(BoxMovements::bobY(0.25), 57.5f);
  EXPECT_FLOAT_EQ(BoxMovements::bobY(0.5), 60);
  EXPECT_FLOAT_EQ(BoxMovements::bobY(0.75), 57.5f);
  EXPECT_FLOAT_EQ(BoxMovements::bobY(3.25), 57.5f);
  for (double t = 0; t < 2; t += 0.01) {
    EXPECT_GE(BoxMovements::bobY(t), 55);
    EXPECT_LE(BoxMovements::bobY(t), 60);
  }
}

}  // namespace
}  // namespace vl
