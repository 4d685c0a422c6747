#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"

using namespace vl;

TEST(EngineHooks, RunInTheirOrderUntilRemovedAndNameNothingInALaterEngine) {
  std::string ran;
  HookId middle;
  {
    Engine engine;
    engine.addHook(Phase::input, [&] { ran += "a"; });
    middle = engine.addHook(Phase::input, [&] { ran += "b"; });
    engine.addHook(Phase::input, [&] { ran += "c"; });
    engine.addHook(Phase::commit, [&] { ran += "|"; });
    engine.runFrame();
    EXPECT_EQ(ran, "abc|");
    ASSERT_TRUE(engine.hasHook(middle));

    engine.removeHook(middle);
    engine.removeHook(middle);   // gone already: nothing
    engine.removeHook(HookId{});  // no hook: nothing
    EXPECT_FALSE(engine.hasHook(middle));
    engine.runFrame();
    EXPECT_EQ(ran, "abc|ac|");
  }
  // A new engine often lives where the old one did; the old id is still not its.
  Engine later;
  const HookId first = later.addHook(Phase::input, [&] { ran += "n"; });
  EXPECT_NE(first, middle);
  EXPECT_FALSE(later.hasHook(middle));
  later.removeHook(middle);
  later.runFrame();
  EXPECT_EQ(ran, "abc|ac|n");
}
