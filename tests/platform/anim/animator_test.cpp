/*
 * Poses a character through an Animator and checks the transforms, blend shape weights, state
 * names and event calls that come out. The fixture supplies the character and a recorder for
 * events; a test then adds parameters, states and transitions and moves time on with frames(n), at
 * 60 frames a second, or with anim.step(seconds). The first state added is the one the animator
 * enters on its first step. A transition leaves the new state's clip at time 0 until the next
 * step, so frame counts start from there.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/blend_shapes.h"
#include "platform/support/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"

using namespace vl;

namespace {

// Counts the animation events that reach a character's operations.
class Listener : public Component {
 public:
  Listener() {
    // The lambda copies op, a pointer to a string literal, so it stays valid after the loop. It
    // captures this as well, so the component has to stay at one address.
    for (const char* op : {"stop", "test", "step"}) bind(op, [this, op](const Arg& a) {
      calls.push_back(op);
      if (const int* i = std::get_if<int>(&a)) args.push_back(*i);
      // Runs inside the animator's own step, after the call is recorded, so the event that
      // switches the animator off still counts. It needs an Animator on the same object.
      if (calls.back() == disableOn) gameObject().getComponent<Animator>()->setEnabled(false);
    });
  }
  int count(const std::string& op) const { return static_cast<int>(std::count(calls.begin(), calls.end(), op)); }
  std::vector<std::string> calls;
  std::vector<int> args;
  std::string disableOn;
};

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A character "Seller" with a body and a face that has four blend shapes.
class AnimatorTest : public test::EngineTest {
 protected:
  // Members are initialised in the order they are declared, and those after seller are made from
  // an earlier one, so seller must stay first and body before face.
  AnimatorTest()
      : seller(scene().createObject("Seller")),
        body(seller.createChild("Body")),
        face(body.createChild("Face").addComponent<BlendShapes>()),
        listener(seller.addComponent<Listener>()),
        anim(seller.addComponent<Animator>()) {
    face.weights.assign(4, 0.0f);
    face.names = {"Blink", "Smile", "Frown", "Mouth"};
  }
  GameObject& seller;
  GameObject& body;
  BlendShapes& face;
  Listener& listener;
  Animator& anim;
};

TEST(AnimationTrack, SamplesBetweenAndBeyondItsKeys) {
  struct Case {
    Interpolation interpolation;
    float time;
    float expected;
  };
  // The sorted keys are 0, 1 and 5 at times 0, 1 and 2. Linear at 1.5 gives 1 + 4 * 0.5 = 3.
  // Smooth at 1.25 uses 3t² - 2t³ with t = 0.25, which is 0.15625, so 1.625. Step still gives 1 at
  // 1.9, and times outside the keys give the nearest end value.
  const Case cases[] = {
      {Interpolation::linear, 1.5f, 3.0f},    {Interpolation::smooth, 1.5f, 3.0f},
      {Interpolation::smooth, 1.25f, 1.0f + 4 * 0.15625f},  // eases out of the key
      {Interpolation::step, 1.9f, 1.0f},      {Interpolation::linear, -1.0f, 0.0f},
      {Interpolation::linear, 9.0f, 5.0f},    {Interpolation::linear, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    AnimationClip clip;
    // Keys given out of order are sorted.
    clip.position("", {{2, {5, 0, 0}}, {0, {0, 0, 0}}, {1, {1, 0, 0}}}, c.interpolation);
    EXPECT_NEAR(clip.tracks[0].sample(c.time).x, c.expected, 1e-4) << "time " << c.time;
  }
}

TEST_F(AnimatorTest, ClipsPoseChildrenAndBlendShapes) {
  AnimationClip clip{"Greet", 1.0f};
  clip.position("Body", {{0, {0, 0, 0}}, {1, {0, 2, 0}}})
      .eulerAngles("", {{0, {0, 0, 0}}, {1, {0, 90, 0}}})
      .scale("Body", {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}}, Interpolation::step)
      .blendShape("Body/Face", 3, {{0, 0}, {0.5f, 100}})
      .blendShape("Body/Face", "Smile", {{0, 10}, {1, 30}});
  anim.addState("Greet", clip);
  // Halfway: Body is at y 1, the yaw is 45 and Smile is 10 + 20 * 0.5 = 20. The step scale has a
  // key at exactly 0.5 s, which already counts as reached.
  frames(30);  // 0.5 s

  expectNear(body.transform().localPosition(), {0, 1, 0});
  EXPECT_NEAR(seller.transform().localEulerAngles().y, 45, 1e-2);
  expectNear(body.transform().localScale(), {2, 2, 2});
  EXPECT_FLOAT_EQ(face.weights[3], 100);
  EXPECT_NEAR(face.weights[1], 20, 1e-3);
  EXPECT_EQ(face.weights[0], 0) << "weights without a track stay as they are";

  frames(60);
  expectNear(body.transform().localPosition(), {0, 2, 0});
  EXPECT_NEAR(anim.normalizedTime(), 1.0f, 1e-6) << "a clip that does not loop holds its end";
}

TEST_F(AnimatorTest, BoolsDriveTransitionsAndExitTimesWaitForTheClip) {
  anim.addBool("Counter").addBool("AtCounter");
  anim.addState("Idle", AnimationClip{"Idle", 1, true})
      .addState("Walk", AnimationClip{"Walk", 1, true})
      .addState("Pay", AnimationClip{"Pay", 0.5f});
  anim.addTransition({.from = "Idle", .to = "Walk", .conditions = {{"Counter", true}}});
  anim.addTransition({.from = "Walk", .to = "Idle", .conditions = {{"Counter", false}}});
  // Added last, yet it has to win over the Walk to Idle transition when both conditions hold in
  // the same step.
  anim.addTransition({.from = std::string(kAnyState), .to = "Pay", .conditions = {{"AtCounter", true}}});
  anim.addTransition({.from = "Pay", .to = "Idle", .exitTime = 1.0f});

  frames(1);
  EXPECT_EQ(anim.currentState(), "Idle");
  anim.setBool("Counter", true);
  frames(1);
  EXPECT_EQ(anim.currentState(), "Walk");
  anim.setBool("Counter", false);
  anim.setBool("AtCounter", true);
  frames(1);
  EXPECT_EQ(anim.currentState(), "Pay") << "any-state transitions are checked first";
  // 20 frames are 0.333 s of a 0.5 s clip, so the normalized time is about 0.67. Were Pay
  // restarted each step while AtCounter is true, it would stay near 0.
  frames(20);
  EXPECT_EQ(anim.currentState(), "Pay") << "the any-state transition does not restart its own state";
  EXPECT_GT(anim.normalizedTime(), 0.6f);
  anim.setBool("AtCounter", false);
  frames(9);
  EXPECT_EQ(anim.currentState(), "Pay");
  frames(1);
  EXPECT_EQ(anim.currentState(), "Idle") << "the exit time waited for the 0.5 s clip";

  log::clearRecent();
  anim.setBool("Countr", true);
  EXPECT_TRUE(log::contains("no parameter Countr"));
  EXPECT_FALSE(anim.getBool("Countr"));
}

TEST_F(AnimatorTest, ATriggerStartsOneTransitionAndWaitsUntilOneCanUseIt) {
  anim.addTrigger("Wave").addBool("Shy");
  anim.addState("Idle", AnimationClip{"Idle", 1, true})
      .addState("Wave", AnimationClip{"Wave", 0.5f})
      .addState("Hide", AnimationClip{"Hide", 1, true});
  // Tested before the Wave transition, because it is added first. While Shy is false it fails, and
  // it must do so without using up the trigger, or the next transition could not start.
  anim.addTransition({.from = "Idle", .to = "Hide", .conditions = {{"Wave"}, {"Shy", true}}});
  anim.addTransition({.from = "Idle", .to = "Wave", .conditions = {{"Wave"}}});
  anim.addTransition({.from = "Wave", .to = "Idle", .exitTime = 1.0f});
  frames(1);

  anim.setTrigger("Wave");
  anim.setTrigger("Wave");  // set twice before a step: still one wave
  EXPECT_TRUE(anim.triggerSet("Wave"));
  frames(1);
  EXPECT_EQ(anim.currentState(), "Wave");
  EXPECT_FALSE(anim.triggerSet("Wave")) << "the transition used it up";
  frames(29);
  EXPECT_EQ(anim.currentState(), "Wave");
  frames(1);
  EXPECT_EQ(anim.currentState(), "Idle");
  frames(60);
  EXPECT_EQ(anim.currentState(), "Idle") << "a used trigger starts nothing more";

  // Set where no transition tests it: it waits, through steps and a
  // switched-off animator, for the first state that can use it.
  anim.play("Wave");
  anim.setTrigger("Wave");
  frames(10);
  anim.setEnabled(false);
  frames(60);
  anim.setEnabled(true);
  EXPECT_TRUE(anim.triggerSet("Wave"));
  // 10 + 20 frames make up the 0.5 s, as the 60 frames spent switched off do not count. A step
  // takes one transition, so the trigger starts Wave again one frame later, not in the step that
  // reaches Idle.
  frames(20);
  EXPECT_EQ(anim.currentState(), "Idle") << "left Wave by its exit time, in the step that ended the clip";
  frames(1);
  EXPECT_EQ(anim.currentState(), "Wave") << "the waiting trigger fires from Idle";

  // A transition that tests it among other conditions, and starts, uses it;
  // one that does not start leaves it.
  anim.play("Idle");
  anim.setBool("Shy", true);
  anim.setTrigger("Wave");
  frames(1);
  EXPECT_EQ(anim.currentState(), "Hide");
  EXPECT_FALSE(anim.triggerSet("Wave"));

  anim.play("Idle");
  anim.setTrigger("Wave");
  anim.resetTrigger("Wave");
  frames(1);
  EXPECT_EQ(anim.currentState(), "Idle") << "a reset trigger starts nothing";
}

TEST_F(AnimatorTest, FloatsCompareStrictlyWithTheirThresholds) {
  anim.addFloat("Speed", 1.0f);
  anim.addState("Walk", AnimationClip{"Walk", 1, true}).addState("Run", AnimationClip{"Run", 1, true});
  anim.addTransition({.from = "Walk", .to = "Run", .conditions = {AnimatorCondition::greater("Speed", 2.5f)}});
  anim.addTransition({.from = "Run", .to = "Walk", .conditions = {AnimatorCondition::less("Speed", 0.5f)}});
  struct Case {
    float speed;
    const char* state;  // after one step
  };
  // The rows run on one animator, so each starts in the state the row before it left. 2.5 is not
  // greater than 2.5 and 0.5 is not less than 0.5, so neither moves; between the thresholds, as at
  // 0.6, the state stays what it was.
  const Case cases[] = {{2.5f, "Walk"}, {2.501f, "Run"}, {0.6f, "Run"}, {0.5f, "Run"}, {0.499f, "Walk"}, {-3, "Walk"}};
  for (const Case& c : cases) {
    anim.setFloat("Speed", c.speed);
    frames(1);
    EXPECT_EQ(anim.currentState(), c.state) << "speed " << c.speed;
  }
  EXPECT_FLOAT_EQ(anim.getFloat("Speed"), -3);

  anim.addBool("Calm").addTrigger("Go");
  log::clearRecent();
  anim.setBool("Speed", true);
  EXPECT_TRUE(log::contains("parameter Speed is not a bool"));
  anim.setFloat("Calm", 9);
  anim.setTrigger("Calm");
  anim.setBool("Go", true);
  EXPECT_TRUE(log::contains("parameter Calm is not a trigger"));
  EXPECT_FLOAT_EQ(anim.getFloat("Speed"), -3);
  EXPECT_FALSE(anim.getBool("Calm"));
  EXPECT_FALSE(anim.triggerSet("Go"));
  EXPECT_FLOAT_EQ(anim.getFloat("Calm"), 0) << "a bool read as a float";
}

TEST_F(AnimatorTest, EventsFireOncePerPassAlsoWhenAFrameStepsOverThem) {
  AnimationClip once{"Pay", 1.0f};
  once.event(0.5f, "stop", 7);
  AnimationClip loop{"Idle", 1.0f, true};
  loop.event(0, "test").event(0.5f, "step");
  anim.addState("Pay", once).addState("Idle", loop);

  frames(120);
  EXPECT_EQ(listener.count("stop"), 1);
  EXPECT_EQ(listener.args, std::vector<int>{7});

  anim.play("Pay");
  anim.step(5.0f);  // one long frame over the event and the end
  EXPECT_EQ(listener.count("stop"), 2);

  listener.calls.clear();
  anim.play("Idle");
  // 0.25 is exact in binary, so the time lands on 1, 2 and 3 without drift. The event at 0 fires
  // at 0, 1, 2 and 3 s, the one at 0.5 at 0.5, 1.5 and 2.5 s.
  for (int i = 0; i < 12; ++i) anim.step(0.25f);  // three whole passes
  EXPECT_EQ(listener.count("test"), 4) << "time 0 of passes 1 to 4";
  EXPECT_EQ(listener.count("step"), 3);

  listener.calls.clear();
  anim.play("Idle");
  // One step over two and a half passes gives the calls in time order, and the event at 2.5 s,
  // just where the step ends, is included.
  anim.step(2.5f);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"test", "step", "test", "step", "test", "step"}));
}

TEST_F(AnimatorTest, AnEventThatSwitchesTheAnimatorOffEndsItsStep) {
  AnimationClip pay{"Pay", 1.0f};
  pay.event(0.5f, "stop").event(0.6f, "test").position("", {{0, {0, 0, 0}}, {1, {1, 0, 0}}});
  anim.addState("Pay", pay);
  listener.disableOn = "stop";

  // Passes 0.5, where Listener switches the animator off, and stops short of 0.6. The step's pose
  // is still written, since x ends at 0.55.
  anim.step(0.55f);
  EXPECT_FALSE(anim.enabled());
  EXPECT_EQ(listener.calls, std::vector<std::string>{"stop"});
  frames(30);
  EXPECT_NEAR(seller.transform().localPosition().x, 0.55f, 1e-4) << "a switched-off animator holds its pose";
  EXPECT_NEAR(anim.normalizedTime(), 0.55f, 1e-4);

  anim.setEnabled(true);
  // 0.55 + 0.1 passes 0.6 but not 0.5 again, so test is called once and stop no second time.
  frames(6);  // 0.1 s more
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"stop", "test"})) << "on again it continues";
  EXPECT_NEAR(seller.transform().localPosition().x, 0.65f, 1e-3);
}

TEST_F(AnimatorTest, SwitchedOffOrInactiveAnimatorDoesNothing) {
  AnimationClip clip{"Move", 1.0f, true};
  clip.position("Body", {{0, {3, 0, 0}}, {1, {4, 0, 0}}}).event(0, "test");
  anim.addState("Move", clip);
  body.transform().setLocalPosition({9, 9, 9});

  anim.setEnabled(false);
  frames(30);
  anim.setEnabled(true);
  seller.setActive(false);
  frames(30);
  expectNear(body.transform().localPosition(), {9, 9, 9});
  EXPECT_TRUE(listener.calls.empty());
  EXPECT_EQ(anim.currentState(), "");

  seller.setActive(true);
  // Two steps a frame would bring 30 frames to 1 s, the end of the pass, instead of halfway
  // between 3 and 4.
  installAnimation(engine);  // already installed by the animator: no second step a frame
  frames(30);
  expectNear(body.transform().localPosition(), {3.5f, 0, 0});
}

TEST_F(AnimatorTest, CrossfadeBlendsFromThePoseItFindsAlongTheShortestTurn) {
  anim.addBool("Walk");
  // One key makes a constant pose, so values in between can come from the fade alone.
  anim.addState("Idle", AnimationClip{"Idle", 1}.position("Body", {{0, {0, 0, 0}}}).eulerAngles(
                            "Body", {{0, {0, 350, 0}}}));
  anim.addState("Walk", AnimationClip{"Walk", 1}.position("Body", {{0, {0, 2, 0}}}).eulerAngles(
                            "Body", {{0, {0, 10, 0}}}));
  anim.addTransition({.from = "Idle", .to = "Walk", .conditions = {{"Walk", true}}, .fade = 0.5f});
  frames(2);
  anim.setBool("Walk", true);
  // This step starts the fade at 0; 15 more frames are 0.25 s of its 0.5 s.
  frames(1);
  ASSERT_TRUE(anim.inTransition());
  frames(15);  // half the fade
  EXPECT_NEAR(body.transform().localPosition().y, 1.0f, 1e-3);
  const float yaw = body.transform().localEulerAngles().y;
  EXPECT_NEAR(std::min(yaw, 360 - yaw), 0.0f, 0.1f) << "350 to 10 passes through 0, not 180";
  frames(15);
  EXPECT_FALSE(anim.inTransition());
  expectNear(body.transform().localPosition(), {0, 2, 0});
  EXPECT_NEAR(body.transform().localEulerAngles().y, 10, 1e-2);
}

TEST_F(AnimatorTest, PlayStartsAStateOverAndEventsGoToTheFirstComponentWithTheOperation) {
  auto& second = seller.addComponent<Listener>();
  anim.addState("Idle", AnimationClip{"Idle", 1, true})
      .addState("SalesGirl", AnimationClip{"SalesGirl", 2}.event(0, "test"));
  frames(10);
  anim.play("SalesGirl");
  frames(30);
  // Playing the current state again takes it back to time 0, so its event at 0 fires a second time
  // on the next step.
  anim.play("SalesGirl");
  EXPECT_EQ(anim.normalizedTime(), 0.0f);
  frames(1);
  EXPECT_EQ(listener.count("test"), 2);
  EXPECT_TRUE(second.calls.empty());

  log::clearRecent();
  anim.play("Nope");
  EXPECT_EQ(anim.currentState(), "SalesGirl");
  EXPECT_TRUE(log::contains("no state Nope"));
}

}  // namespace
