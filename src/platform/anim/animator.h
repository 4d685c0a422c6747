#pragma once
// Animation controllers: a state machine of clips (platform/anim/animation_clip.h)
// driven by bool, float and trigger parameters, posing the animator's object
// and the objects below it.
//
//   auto& anim = seller.addComponent<Animator>();
//   anim.addBool("Counter").addBool("AtCounter").addTrigger("Wave").addFloat("Speed");
//   anim.addState("Idle", idleClip).addState("Walk", walkClip, 1.2f).addState("Pay", payClip)
//       .addState("Wave", waveClip).addState("Run", runClip);
//   anim.addTransition({.from = "Idle", .to = "Walk", .conditions = {{"Counter", true}}, .fade = 0.2f});
//   anim.addTransition({.from = "Walk", .to = "Idle", .conditions = {{"Counter", false}}, .fade = 0.2f});
//   anim.addTransition({.from = kAnyState, .to = "Pay", .conditions = {{"AtCounter", true}}});
//   anim.addTransition({.from = "Pay", .to = "Idle", .exitTime = 1.0f});  // when the clip has played
//   anim.addTransition({.from = "Idle", .to = "Wave", .conditions = {{"Wave"}}});
//   anim.addTransition({.from = "Walk", .to = "Run",
//                       .conditions = {AnimatorCondition::greater("Speed", 2.5f)}});
//   ...
//   anim.setBool("Counter", true);   // walks from the next animation phase on
//   anim.setTrigger("Wave");         // waves once
//
// Parameters
//   Declared once each, before the transitions that test them. A bool
//   condition holds while the bool equals its value. A float condition holds
//   while the float is strictly greater (or strictly less) than its threshold;
//   a float at the threshold satisfies neither. A trigger condition holds
//   while the trigger is set: `setTrigger` sets it, and it stays set, through
//   any number of steps, until a transition that tests it starts, which
//   clears it (every trigger that transition tests, none other), or until
//   `resetTrigger`. So one setTrigger starts one transition, once; setting it
//   again while it is set changes nothing. Neither `play` nor `crossFade`
//   clears a trigger, and a switched-off animator keeps it for later.
//
// States and transitions
//   Each state plays one clip at its own speed; the first state added is the
//   default unless setDefaultState names another, and the animator enters it
//   at its first step. A transition leaves `from` (or any state, kAnyState)
//   for `to` once every condition holds (see Parameters) and, with an exit
//   time, once the state has played that many passes of its clip (1 = to the
//   end of the first pass; a clip that does not loop counts no further than
//   1). An any-state transition never re-enters the state it would start
//   from unless canTransitionToSelf.
//   Transitions are checked any-state first, then those of the current
//   state, in the order they were added; at most one starts per step.
//   `play(state)` jumps at once, starting the state over if it is current.
//
// Crossfade
//   A transition with a fade blends from the pose the objects had when it
//   started to the new state's pose over `fade` seconds (rotations along the
//   shortest arc). Properties only the old state animated stay where it left
//   them: a state writes only the properties its clip has tracks for.
//
// One step (the engine's animation phase, after tweens; platform/core/engine.h):
// every active, enabled Animator in tree order
//   1. advances its state by deltaTime x speed x the state's speed; a looping
//      clip wraps, another stops at its end and holds its last pose;
//   2. writes the pose of that time;
//   3. fires the events it passed, in time order: after the previous time up
//      to and including the new one; from time 0 inclusive on the first step
//      of a state entered at its start; on each wrap the rest of the pass and
//      then the new pass from 0 (a long frame fires every pass it covers).
//      An event that switches the animator off, changes its state or
//      destroys its object drops the rest of that step;
//   4. checks its transitions; a transition that starts enters its state at
//      time 0 and writes its first pose at once.
// A switched-off animator does nothing and keeps its state and time; on
// again, it continues from there (the pose it left holds meanwhile).
//
// Depends on: the engine's animation hook (installed by installAnimation,
// which the first animator to awake also calls), transforms, BlendShapes.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/hook_id.h"
#include "platform/core/ref.h"

namespace vl {

class Engine;
class GameObject;
class BlendShapes;

inline constexpr std::string_view kAnyState = "*";

enum class AnimatorCompare { equals, greater, less };

// `{"Counter", false}` for a bool, `{"Wave"}` for a trigger or a bool that
// must be true, greater/less for a float.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;  // a bool's wanted value; a trigger's is always true
  AnimatorCompare compare = AnimatorCompare::equals;
  float threshold = 0;

  static AnimatorCondition greater(std::string parameter, float threshold) {
    return {std::move(parameter), true, AnimatorCompare::greater, threshold};
  }
  static AnimatorCondition less(std::string parameter, float threshold) {
    return {std::move(parameter), true, AnimatorCompare::less, threshold};
  }
};

// Members left out of a designated initializer take these defaults.
struct AnimatorTransition {
  std::string from{};  // a state's name, or kAnyState
  std::string to{};
  std::vector<AnimatorCondition> conditions{};
  std::optional<float> exitTime{};  // passes of the from-state's clip
  float fade = 0;                 // crossfade, seconds
  bool canTransitionToSelf = false;
};

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // --- Building ----------------------------------------------------------------
  Animator& addBool(std::string name, bool initial = false);
  Animator& addFloat(std::string name, float initial = 0);
  Animator& addTrigger(std::string name);
  Animator& addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
  Animator& addState(std::string name, AnimationClip clip, float speed = 1);
  Animator& addTransition(AnimatorTransition transition);
  Animator& setDefaultState(std::string_view name);

  // --- Parameters -----------------------------------------------------------------
  // Setting an undeclared parameter, or one of another kind, is logged and
  // ignored; reading one gives false (0 for a float).
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  // Set and not yet used by a transition.
  bool triggerSet(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  // --- States ---------------------------------------------------------------------
  // Enters the state at once at `normalizedTime` passes (0: its start), with
  // no fade. An unknown name is logged and ignored.
  void play(std::string_view state, float normalizedTime = 0);
  // Enters the state with a crossfade of `seconds`.
  void crossFade(std::string_view state, float seconds);
  bool hasState(std::string_view name) const;
  // "" before the first step.
  const std::string& currentState() const;
  bool isInState(std::string_view name) const { return currentState() == name; }
  // Passes of the current state's clip played since it was entered.
  float normalizedTime() const;
  bool inTransition() const { return fade_.active; }

  float speed = 1;  // multiplies every state's speed; 0 holds the pose

  // --- Engine side ------------------------------------------------------------------
  // One step of `seconds` (the animation hook calls it with deltaTime).
  void step(float seconds);
  void awake() override;

 private:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
  };
  enum class Kind { boolean, number, trigger };
  struct Parameter {
    std::string name;
    Kind kind = Kind::boolean;
    bool on = false;  // a bool's value; a trigger: set
    float number = 0;
  };
  struct Binding {
    Ref<GameObject> object;
    Ref<BlendShapes> shapes;
    int shapeIndex = -1;
  };
  struct TrackPose {
    Vec3 value{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
  };
  struct Fade {
    bool active = false;
    float elapsed = 0;
    float duration = 0;
    std::vector<TrackPose> from;  // one per track of the new state's clip
  };

  int stateIndex(std::string_view name) const;
  void enter(int state, double elapsed, float fade);
  void bind();
  void writePose();
  void fireEvents(double from, double to);
  bool checkTransitions();
  Animator& addParameter(Parameter p);
  Parameter* parameter(std::string_view name, Kind kind);
  const Parameter* find(std::string_view name) const;
  bool holds(const AnimatorCondition& c) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  float clipLength() const;

  std::vector<State> states_;
  std::vector<Parameter> parameters_;
  std::vector<AnimatorTransition> transitions_;
  int default_ = -1;
  int current_ = -1;
  double elapsed_ = 0;  // seconds of the state's clip played since entering
  bool fresh_ = false;  // entered at its start and not yet stepped
  unsigned epoch_ = 0;  // counts state changes, so events notice one
  std::vector<Binding> bindings_;
  Fade fade_;
};

// Installs the animation phase's hook on `engine` (once per engine; later
// calls return the same hook). The first animator to wake installs it too.
HookId installAnimation(Engine& engine);

}  // namespace vl
