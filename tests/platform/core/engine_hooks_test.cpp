#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace vl {
namespace {

// The load hooks see the old scene ended but still active, then the new one
// built; a load from outside a frame (the first scene) runs them too.
TEST(EngineHooks, SceneLoadHooksRunBetweenTheEndOfOneSceneAndAfterTheNextIsBuilt) {
  Engine engine;
  std::vector<std::string> seen;
  auto objects = [&] { return std::to_string(engine.activeScene().roots().size()); };
  engine.addHook(Phase::sceneEnded, [&] { seen.push_back("ended " + engine.activeScene().name()); });
  engine.addHook(Phase::sceneBuilt, [&] { seen.push_back("built " + engine.activeScene().name() + " " + objects()); });
  for (const char* name : {"one", "two"})
    engine.registerScene({-1, name, [name](Scene& s) { s.createObject(std::string(name) + " object"); }});
  engine.loadScene("one");
  engine.loadScene("two");
  engine.runFrame();
  engine.runFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"ended empty", "built one 1", "ended one", "built two 1"}));
}

}  // namespace
}  // namespace vl
