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

// The walk: 2 units a second to the counter at x 80; cleared MoveToCounter
// stops the figure at once, wherever it is.
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/support/engine_fixture.h"

namespace vl {
namespace {

class CustomerWalk : public test::EngineTest {};

TEST_F(CustomerWalk, WalksToTheCounterAndStopsThere) {
  GameObject& figure = scene().createObject("Customer");
  figure.transform().setLocalPosition({79, 0, 0});
  auto& c = figure.addComponent<Customer>();
  frames(40);  // 2/3 s at 2 units a second passes 80 once
  const float x = figure.transform().localPosition().x;
  EXPECT_GE(x, 80);
  EXPECT_LT(x, 80 + 2.0f / 60 + 1e-4f);
  frames(30);
  EXPECT_FLOAT_EQ(figure.transform().localPosition().x, x);
  EXPECT_TRUE(c.MoveToCounter);
}

TEST_F(CustomerWalk, ClearedBeforeTheCounterStopsAtOnceAndExitWalksOn) {
  GameObject& figure = scene().createObject("Customer");
  figure.transform().setLocalPosition({70, 0, 0});
  auto& c = figure.addComponent<Customer>();
  frames(30);
  const float walked = figure.transform().localPosition().x;
  EXPECT_NEAR(walked, 70 + 2.0f * 29 / 60, 2.0f / 60 + 1e-3f);
  c.MoveToCounter = false;
  frames(30);
  EXPECT_FLOAT_EQ(figure.transform().localPosition().x, walked);
  GameObject& box = figure.createChild("Box");
  auto& bob = box.addComponent<BoxMovements>();
  bob.setEnabled(false);
  c.MovetoExit = true;
  frames(60);
  EXPECT_NEAR(figure.transform().localPosition().x, walked + 2, 2.0f / 60 + 1e-3f);
  EXPECT_TRUE(bob.enabled());
}

}  // namespace
}  // namespace vl
