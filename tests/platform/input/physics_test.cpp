// Touch shapes: rays into the 3D world, point tests in the 2D world, and 2D
// trigger contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/physics.h"
#include "platform/os/platform_systems.h"

namespace vl {
namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  GameObject& object(const std::string& name, Vec3 pos) {
    GameObject& o = engine.activeScene().createObject(name);
    o.transform().setPosition(pos);
    return o;
  }
  Engine engine{FrameClock::fixed(1.0 / 60)};
  PlatformSystems systems{engine, {.input = true}};
};

TEST_F(PhysicsTest, RayHitsTheNearestShapeUnderRotationAndScale) {
  // A long box turned so that its long side runs along z: world x ±0.5, z 3..7.
  GameObject& box = object("box", {0, 0, 5});
  box.transform().setLocalScale({4, 1, 1});
  box.transform().setEulerAngles({0, 90, 0});
  box.addComponent<BoxCollider>();
  // A sphere whose largest scale axis sets its radius: world radius 1.
  GameObject& ball = object("ball", {3, 0, 2});
  ball.transform().setLocalScale({1, 2, 1});
  ball.addComponent<SphereCollider>();
  // A small box under a scaled parent: world size 2 at (-3, 0, 0).
  GameObject& parent = object("parent", {-3, 0, 0});
  parent.transform().setLocalScale({2, 2, 2});
  GameObject& child = parent.createChild("child");
  child.addComponent<BoxCollider>();
  // Shapes in front of the box that must not count.
  object("off", {0, 0, -5}).addComponent<BoxCollider>().setEnabled(false);
  GameObject& hidden = object("hidden", {0, 0, -3});
  hidden.addComponent<SphereCollider>();
  hidden.setActive(false);
  GameObject& front = object("front", {0, 0, 0});
  front.addComponent<SphereCollider>();

  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
    GameObject* hit;
    float distance;
  };
  const Vec3 fwd{0, 0, 1}, back{0, 0, -1};
  const std::vector<Case> cases{
      {"front sphere before the box", {{0, 0, -10}, fwd}, kInfiniteDistance, &front, 9.5f},
      {"turned box from behind", {{0.4f, 0, 20}, back}, kInfiniteDistance, &box, 13},
      {"beside the turned box", {{1.5f, 0, 20}, back}, kInfiniteDistance, nullptr, 0},
      {"sphere rim", {{3, 0.9f, -10}, fwd}, kInfiniteDistance, &ball, 12 - std::sqrt(1 - 0.81f)},
      {"just past the sphere", {{3, 1.1f, -10}, fwd}, kInfiniteDistance, nullptr, 0},
      {"scaled parent's box", {{-3.9f, 0, -10}, fwd}, kInfiniteDistance, &child, 9},
      {"too short to reach", {{0, 0, -10}, fwd}, 9, nullptr, 0},
      {"starts inside the box", {{0, 0, 5}, back}, kInfiniteDistance, &front, 4.5f},
  };
  for (const Case& c : cases) {
    auto hit = physics::raycast(c.ray, c.maxDistance);
    if (!c.hit) {
      EXPECT_FALSE(hit) << c.what;
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(&hit->collider->gameObject(), c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    const Vec3 expected = c.ray.origin + c.ray.direction * c.distance;
    EXPECT_NEAR(glm::length(hit->point - expected), 0, 1e-4f) << c.what;
  }
}

TEST_F(PhysicsTest, PointTestsFollowTurnAndScaleAndPutTheTopmostFirst) {
  // A thin bar turned 45 degrees: it covers the diagonal, not the x axis.
  GameObject& bar = object("bar", {0, 0, 0});
  bar.transform().setEulerAngles({0, 0, 45});
  bar.addComponent<BoxCollider2D>().size = {3, 0.2f};
  GameObject& dot = object("dot", {5, 0, 0});
  dot.transform().setLocalScale({1, 3, 1});
  dot.addComponent<CircleCollider2D>();  // radius 0.5 * 3
  GameObject& under = object("under", {10, 0, 0});
  under.addComponent<BoxCollider2D>();
  GameObject& over = object("over", {10, 0, -1});
  over.addComponent<BoxCollider2D>();
  GameObject& later = object("later", {10, 0, 0});
  later.addComponent<BoxCollider2D>();

  EXPECT_EQ(physics2d::overlapPoint({0.6f, 0.6f}), bar.getComponent<Collider2D>());
  EXPECT_EQ(physics2d::overlapPoint({0.6f, 0}), nullptr);
  EXPECT_EQ(physics2d::overlapPoint({6.4f, 0}), dot.getComponent<Collider2D>());
  EXPECT_EQ(physics2d::overlapPoint({6.6f, 0}), nullptr);

  const auto all = physics2d::overlapPointAll({10.5f, 0.5f});  // on the edges: counts
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(&all[0]->gameObject(), &over) << "nearer the viewer";
  EXPECT_EQ(&all[1]->gameObject(), &later) << "same depth, laid on later";
  EXPECT_EQ(&all[2]->gameObject(), &under);

  // A ray through the 2D world meets each shape on its own z plane.
  const Ray slanted{{0, 0, -10}, glm::normalize(Vec3{1, 0, 1})};
  EXPECT_EQ(physics2d::raycast(slanted), later.getComponent<Collider2D>()) << "x 10 at z 0, x 9 at z -1";
}

// Notes the trigger contacts a component hears: "bin<gem" an enter; with
// `all`, also "bin~gem" a stay and "bin>gem" an exit.
class ContactLog : public Component, public TriggerListener2D {
 public:
  ContactLog(std::vector<std::string>& log, std::string name, bool all = false)
      : log_(log), name_(std::move(name)), all_(all) {}
  void onTriggerEnter2D(Collider2D& other) override { note("<", other); }
  void onTriggerStay2D(Collider2D& other) override {
    if (all_) note("~", other);
  }
  void onTriggerExit2D(Collider2D& other) override {
    if (all_) note(">", other);
  }

 private:
  void note(const char* event, Collider2D& other) { log_.push_back(name_ + event + other.gameObject().name()); }
  std::vector<std::string>& log_;
  std::string name_;
  bool all_;
};

// Destroys whatever enters its object's trigger.
class Shredder : public Component, public TriggerListener2D {
 public:
  void onTriggerEnter2D(Collider2D& other) override { other.gameObject().destroy(); }
};

// Destroys its own object in the update phase once armed.
class SelfDestruct : public Component {
 public:
  bool armed = false;
  void update() override {
    if (armed) gameObject().destroy();
  }
};

// Asks for a scene in the update phase once it has one to ask for.
class SceneLoader : public Component {
 public:
  std::string scene;
  void update() override {
    if (!scene.empty()) engine().loadScene(std::exchange(scene, {}));
  }
};

using Log = std::vector<std::string>;

TEST_F(PhysicsTest, TriggerEnterIsHeardOnceAtEachStartOfAContact) {
  std::vector<std::string> log;
  GameObject& bin = object("bin", {0, 0, 0});
  bin.addComponent<BoxCollider2D>().size = {2, 2};
  bin.getComponent<BoxCollider2D>()->isTrigger = true;
  bin.addComponent<ContactLog>(log, "bin");
  GameObject& gem = object("gem", {5, 0, 0});
  gem.addComponent<CircleCollider2D>();
  gem.addComponent<ContactLog>(log, "gem");
  gem.addComponent<ContactLog>(log, "off").setEnabled(false);
  // Two solid shapes touching each other are no contact.
  GameObject& rock = object("rock", {5, 0, 0});
  rock.addComponent<BoxCollider2D>();
  rock.addComponent<ContactLog>(log, "rock");

  engine.runFrame();
  EXPECT_TRUE(log.empty());

  gem.transform().setPosition({1.4f, 0, 0});  // circle reaches x 0.9, inside the bin
  for (int i = 0; i < 3; ++i) engine.runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"bin<gem", "gem<bin"}));

  gem.transform().setPosition({1.6f, 0, 0});  // apart by 0.1
  engine.runFrame();
  gem.transform().setPosition({0, 0.5f, 0});
  engine.runFrame();
  engine.runFrame();
  EXPECT_EQ(log.size(), 4u) << "a second contact starts a second time";

  log.clear();
  gem.setActive(false);
  engine.runFrame();
  gem.setActive(true);
  engine.runFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"bin<gem", "gem<bin"})) << "a shape switched off and on touches anew";
}

TEST_F(PhysicsTest, ContactsStayEveryStepAndExitWhenTheyPartOrAShapeStopsTakingPart) {
  Log log;
  auto bin = [&](const std::string& name, float x) -> GameObject& {
    GameObject& o = object(name, {x, 0, 0});
    o.addComponent<BoxCollider2D>().size = {2, 2};
    o.getComponent<BoxCollider2D>()->isTrigger = true;
    o.addComponent<ContactLog>(log, name, true);
    return o;
  };
  bin("left", 0);
  bin("right", 10);
  GameObject& gem = object("gem", {20, 0, 0});
  auto& shape = gem.addComponent<CircleCollider2D>();
  gem.addComponent<ContactLog>(log, "gem", true);
  auto step = [&] {
    log.clear();
    engine.runFrame();
    return log;
  };

  EXPECT_EQ(step(), Log{});
  gem.transform().setPosition({1.4f, 0, 0});
  EXPECT_EQ(step(), (Log{"left<gem", "gem<left", "left~gem", "gem~left"})) << "the first step: enter, then stay";
  EXPECT_EQ(step(), (Log{"left~gem", "gem~left"}));
  EXPECT_EQ(step(), (Log{"left~gem", "gem~left"}));

  // Out of one, into the other, in one step: exits come first.
  gem.transform().setPosition({9.0f, 0, 0});
  EXPECT_EQ(step(), (Log{"left>gem", "gem>left", "right<gem", "gem<right", "right~gem", "gem~right"}));
  gem.transform().setPosition({5.0f, 0, 0});
  EXPECT_EQ(step(), (Log{"right>gem", "gem>right"}));
  EXPECT_EQ(step(), Log{});

  // Overlapping both: tree order of the earlier shape.
  gem.transform().setPosition({5.0f, 0, 0});
  shape.radius = 4.5f;
  EXPECT_EQ(step(), (Log{"left<gem", "gem<left", "right<gem", "gem<right", "left~gem", "gem~left", "right~gem",
                         "gem~right"}));

  // A shape switched off ends its contacts; its object, still active, hears
  // the exits too. An inactive object hears nothing.
  shape.setEnabled(false);
  EXPECT_EQ(step(), (Log{"left>gem", "gem>left", "right>gem", "gem>right"}));
  EXPECT_EQ(step(), Log{});
  shape.setEnabled(true);
  step();
  gem.setActive(false);
  EXPECT_EQ(step(), (Log{"left>gem", "right>gem"}));
  EXPECT_EQ(step(), Log{});
}

TEST_F(PhysicsTest, ADestroyedShapeEndsItsContactsAsItIsTakenApart) {
  Log log;
  GameObject& bin = object("bin", {0, 0, 0});
  bin.addComponent<BoxCollider2D>().isTrigger = true;
  bin.addComponent<ContactLog>(log, "bin", true);
  auto gem = [&](const std::string& name, Vec3 at) -> GameObject& {
    GameObject& o = object(name, at);
    o.addComponent<CircleCollider2D>();
    o.addComponent<ContactLog>(log, name, true);
    return o;
  };

  // Destroyed by a listener in the step it enters: the bin hears the whole
  // contact within that frame, the going gem nothing after the bin's enter.
  auto& shredder = bin.addComponent<Shredder>();
  gem("gem", {0.5f, 0, 0});
  engine.runFrame();
  EXPECT_EQ(log, (Log{"bin<gem", "bin~gem", "bin>gem"}));
  log.clear();
  engine.runFrame();
  EXPECT_EQ(log, Log{}) << "a contact ended on destruction is not ended again";
  shredder.setEnabled(false);

  // Destroyed before a step (between frames, or in the input phase): that
  // step no longer finds it and tells the exit.
  GameObject& pearl = gem("pearl", {0.5f, 0, 0});
  engine.runFrame();
  log.clear();
  pearl.destroy();
  engine.runFrame();
  EXPECT_EQ(log, Log{"bin>pearl"});

  // Destroyed after the step, in the update phase: the step told its stay,
  // the destruction phase the exit.
  GameObject& ruby = gem("ruby", {0.5f, 0, 0});
  auto& doom = ruby.addComponent<SelfDestruct>();
  engine.runFrame();
  log.clear();
  doom.armed = true;
  engine.runFrame();
  EXPECT_EQ(log, (Log{"bin~ruby", "ruby~bin", "bin>ruby"}));
  log.clear();
  engine.runFrame();
  EXPECT_EQ(log, Log{});

  // Destroyed in the same sweep: neither hears about the other going.
  GameObject& opal = gem("opal", {0.5f, 0, 0});
  auto& doomOpal = opal.addComponent<SelfDestruct>();
  auto& doomBin = bin.addComponent<SelfDestruct>();
  engine.runFrame();
  log.clear();
  doomOpal.armed = doomBin.armed = true;
  engine.runFrame();
  EXPECT_EQ(log, (Log{"bin~opal", "opal~bin"}));
}

TEST_F(PhysicsTest, AnEndingSceneTellsOnlyTheShapesThatStay) {
  Log log;
  engine.registerScene({0, "next", [](Scene&) {}});
  GameObject& bin = object("bin", {0, 0, 0});
  bin.addComponent<BoxCollider2D>().isTrigger = true;
  bin.addComponent<ContactLog>(log, "bin", true);
  auto& loader = bin.addComponent<SceneLoader>();
  engine.keepAcrossLoads(bin);
  for (const char* name : {"gem", "pearl"}) {
    GameObject& o = object(name, {0.5f, 0, 0});
    o.addComponent<CircleCollider2D>().isTrigger = true;
    o.addComponent<ContactLog>(log, name, true);
  }
  engine.runFrame();
  log.clear();
  loader.scene = "next";
  engine.runFrame();
  EXPECT_EQ(log, (Log{"bin~gem", "gem~bin", "bin~pearl", "pearl~bin", "gem~pearl", "pearl~gem", "bin>gem", "bin>pearl"}))
      << "the kept bin hears both go; gem and pearl, going together, hear nothing of each other";
  log.clear();
  engine.runFrame();
  EXPECT_EQ(log, Log{});
}

// The contact search against the plain pairwise test, over random fields:
// turned and scaled boxes and circles on a grid of whole units (so many only
// touch), triggers among solids, two shapes on one object, shapes far to the
// left, and shapes moved between steps. Each step, the stays heard must be
// exactly the pairs of shapes that overlap, and the enters exactly those new.
TEST_F(PhysicsTest, EveryOverlappingPairIsFoundAcrossRandomFields) {
  // What an object heard: its own name and the other shape, once a contact.
  using Heard = std::multiset<std::pair<std::string, const Collider2D*>>;
  struct Ear : public Component, public TriggerListener2D {
    Heard* stays = nullptr;
    Heard* enters = nullptr;
    void onTriggerStay2D(Collider2D& other) override { stays->emplace(gameObject().name(), &other); }
    void onTriggerEnter2D(Collider2D& other) override { enters->emplace(gameObject().name(), &other); }
  };
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    Engine e{FrameClock::fixed(1.0 / 60)};
    PlatformSystems sys{e, {.input = true}};
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    Heard stays, enters;
    std::vector<GameObject*> objects;
    std::vector<Collider2D*> shapes;
    const int count = 20 + pick(60);
    for (int i = 0; i < count; ++i) {
      GameObject& o = e.activeScene().createObject("o" + std::to_string(i));
      o.transform().setPosition({static_cast<float>(pick(8) - (i % 7 == 0 ? 40 : 0)), static_cast<float>(pick(5)), 0});
      o.transform().setEulerAngles({0, 0, static_cast<float>(pick(4) * 30)});
      o.transform().setLocalScale(Vec3(0.5f + 0.5f * static_cast<float>(pick(3))));
      for (int k = 0; k < (i % 9 == 0 ? 2 : 1); ++k) {
        Collider2D& c = pick(2) ? static_cast<Collider2D&>(o.addComponent<CircleCollider2D>())
                                : static_cast<Collider2D&>(o.addComponent<BoxCollider2D>());
        c.isTrigger = pick(4) == 0;
        shapes.push_back(&c);
      }
      auto& ear = o.addComponent<Ear>();
      ear.stays = &stays, ear.enters = &enters;
      objects.push_back(&o);
    }
    std::set<std::pair<const Collider2D*, const Collider2D*>> before;
    for (int step = 0; step < 4; ++step) {
      stays.clear(), enters.clear();
      e.runFrame();
      std::set<std::pair<const Collider2D*, const Collider2D*>> contacts;
      Heard expectedStays, expectedEnters;
      for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
          Collider2D& a = *shapes[i];
          Collider2D& b = *shapes[j];
          if (&a.gameObject() == &b.gameObject() || !(a.isTrigger || b.isTrigger) || !a.overlaps(b)) continue;
          contacts.emplace(&a, &b);
          for (Heard* h : {&expectedStays, before.count({&a, &b}) ? nullptr : &expectedEnters}) {
            if (!h) continue;
            h->emplace(a.gameObject().name(), &b);
            h->emplace(b.gameObject().name(), &a);
          }
        }
      ASSERT_EQ(stays, expectedStays) << "seed " << seed << ", step " << step;
      ASSERT_EQ(enters, expectedEnters) << "seed " << seed << ", step " << step;
      before = contacts;
      for (GameObject* o : objects)
        if (pick(3) == 0) o->transform().setPosition(o->transform().position() + Vec3(pick(3) - 1, pick(3) - 1, 0));
    }
  }
}

}  // namespace
}  // namespace vl
