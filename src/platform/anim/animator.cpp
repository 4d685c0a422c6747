/*
 * Runs a state machine of clips for each animator: one engine hook gathers the active animators
 * and steps each by the frame's delta time. A step advances the clip time, writes the pose, fires
 * the events passed and then looks for a transition. States are entered through a single function,
 * which resets the time, resolves the clip's tracks to objects and captures the pose a fade starts
 * from. Bindings and fade poses are indexed like the current clip's tracks, so they must be
 * rebuilt together whenever the state changes. Since events can run arbitrary operations, a
 * counter of state entries and a weak reference tell the step whether it may go on.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/anim/blend_shapes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"

namespace vl {
namespace {

// A frame longer than this many passes of a looping clip fires the events of
// the last passes only; nothing in the game loops that fast.
constexpr int kMaxPassesPerStep = 64;

// Counts constructed animators, enabled or not, so a frame without any skips the walk over both
// scenes.
int gAnimators = 0;

// The animation hook, on whichever engine installed it last; an id never
// names a hook of a later engine, so a new engine gets its own.
HookId gHook;

// Collects first and steps afterwards, so events that change the object tree do not disturb the
// walk over it. The state of each animator is tested again just before its step, because an
// earlier animator's event may have switched it off or marked its object for destruction.
void animateAll() {
  if (gAnimators == 0) return;
  Engine& e = engine();
  std::vector<Animator*> list;
  auto collect = [&](GameObject& o) {
    if (o.destroyPending()) return;
    for (const auto& c : o.components())
      if (auto* a = dynamic_cast<Animator*>(c.get()); a && a->isActiveAndEnabled()) list.push_back(a);
  };
  e.persistentScene().forEachObject(collect, false);
  e.activeScene().forEachObject(collect, false);
  const float dt = e.time().deltaTime;
  for (Animator* a : list)
    if (a->isActiveAndEnabled() && !a->gameObject().destroyPending()) a->step(dt);
}

}  // namespace

HookId installAnimation(Engine& engine) {
  if (!engine.hasHook(gHook)) gHook = engine.addHook(Phase::animation, animateAll);
  return gHook;
}

Animator::Animator() { ++gAnimators; }
Animator::~Animator() { --gAnimators; }

void Animator::awake() {
  // Without an engine nothing is installed, and the animator moves only when `step` is called
  // directly.
  if (hasEngine()) installAnimation(engine());
}

// --- Building ----------------------------------------------------------------------

Animator& Animator::addParameter(Parameter p) {
  assert(!hasParameter(p.name) && "an animator parameter is declared once");
  // Repeats the assertion's test for builds without assertions: the first declaration stays and
  // the later one is dropped.
  if (!hasParameter(p.name)) parameters_.push_back(std::move(p));
  return *this;
}

Animator& Animator::addBool(std::string name, bool initial) {
  return addParameter({std::move(name), Kind::boolean, initial, 0});
}

Animator& Animator::addFloat(std::string name, float initial) {
  return addParameter({std::move(name), Kind::number, false, initial});
}

Animator& Animator::addTrigger(std::string name) { return addParameter({std::move(name), Kind::trigger, false, 0}); }

Animator& Animator::addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  assert(clip && "an animator state needs a clip");
  assert(!hasState(name) && "animator state names are unique");
  if (!clip || hasState(name)) return *this;  // release builds: the first one stays
  // A negative speed becomes 0, which holds the state at its entry time. States are only ever
  // appended, so the indices kept in `default_` and `current_` stay valid.
  states_.push_back({std::move(name), std::move(clip), std::max(speed, 0.0f)});
  if (default_ < 0) default_ = 0;
  return *this;
}

Animator& Animator::addState(std::string name, AnimationClip clip, float speed) {
  return addState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)), speed);
}

Animator& Animator::addTransition(AnimatorTransition t) {
  assert((t.from == kAnyState || hasState(t.from)) && "a transition starts from a known state");
  assert(hasState(t.to) && "a transition leads to a known state");
  // With assertions off, a transition naming an unknown state is dropped. Stored transitions
  // therefore have a target that `stateIndex` can find later.
  if (!hasState(t.to) || (t.from != kAnyState && !hasState(t.from))) return *this;
#ifndef NDEBUG
  for (const AnimatorCondition& c : t.conditions) {
    const Parameter* p = find(c.parameter);
    assert(p && "a transition tests parameters declared before it");
    if (!p) continue;
    assert((p->kind == Kind::number) == (c.compare != AnimatorCompare::equals) &&
           "floats are compared greater or less, bools and triggers by value");
    assert((p->kind != Kind::trigger || c.value) && "a trigger condition waits for the trigger to be set");
  }
#endif
  transitions_.push_back(std::move(t));
  return *this;
}

Animator& Animator::setDefaultState(std::string_view name) {
  const int i = stateIndex(name);
  assert(i >= 0 && "the default state is one of the animator's states");
  if (i >= 0) default_ = i;
  return *this;
}

// --- Parameters ----------------------------------------------------------------------

const Animator::Parameter* Animator::find(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

// Lookup for the setters: warns and returns null when the name is unknown or the kind differs, so
// a setter simply does nothing. `kKindNames` is indexed by the enum value and must keep the order
// of `Kind`.
Animator::Parameter* Animator::parameter(std::string_view name, Kind kind) {
  static constexpr const char* kKindNames[] = {"a bool", "a float", "a trigger"};
  Parameter* p = nullptr;
  for (Parameter& q : parameters_)
    if (q.name == name) p = &q;
  if (!p)
    log::warn("Animator", gameObject().path() + ": no parameter " + std::string(name));
  else if (p->kind != kind)
    log::warn("Animator", gameObject().path() + ": parameter " + std::string(name) + " is not " +
                              kKindNames[static_cast<int>(kind)]);
  return p && p->kind == kind ? p : nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
  if (Parameter* p = parameter(name, Kind::boolean)) p->on = value;
}

bool Animator::getBool(std::string_view name) const {
  // Getters use `find`, which does not log, so polling an undeclared name each frame stays quiet.
  const Parameter* p = find(name);
  return p && p->kind == Kind::boolean && p->on;
}

void Animator::setFloat(std::string_view name, float value) {
  if (Parameter* p = parameter(name, Kind::number)) p->number = value;
}

float Animator::getFloat(std::string_view name) const {
  const Parameter* p = find(name);
  return p && p->kind == Kind::number ? p->number : 0.0f;
}

void Animator::setTrigger(std::string_view name) {
  if (Parameter* p = parameter(name, Kind::trigger)) p->on = true;
}

void Animator::resetTrigger(std::string_view name) {
  if (Parameter* p = parameter(name, Kind::trigger)) p->on = false;
}

bool Animator::triggerSet(std::string_view name) const {
  const Parameter* p = find(name);
  return p && p->kind == Kind::trigger && p->on;
}

bool Animator::hasParameter(std::string_view name) const { return find(name) != nullptr; }

// --- States ----------------------------------------------------------------------------

int Animator::stateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::hasState(std::string_view name) const { return stateIndex(name) >= 0; }

const std::string& Animator::currentState() const {
  // Gives the returned reference something lasting to refer to while no state has been entered.
  static const std::string none;
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : none;
}

float Animator::clipLength() const {
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].clip->length : 0.0f;
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0;
  const float length = clipLength();
  // Looping clips count past 1: 5 seconds of a 2-second clip give 2.5. A clip without length
  // counts as one full pass at once, so an exit time of 1 is met immediately.
  return length > 0 ? static_cast<float>(elapsed_ / length) : 1.0f;
}

void Animator::play(std::string_view state, float normalizedTime) {
  const int i = stateIndex(state);
  if (i < 0) {
    log::warn("Animator", gameObject().path() + ": no state " + std::string(state));
    return;
  }
  const float length = states_[static_cast<std::size_t>(i)].clip->length;
  // Converts passes to seconds: 1.5 passes of a 2-second clip start at 3 seconds. Negative input
  // starts at 0, as does any value for a clip without length.
  enter(i, std::max(normalizedTime, 0.0f) * std::max(length, 0.0f), 0);
}

void Animator::crossFade(std::string_view state, float seconds) {
  const int i = stateIndex(state);
  if (i < 0) {
    log::warn("Animator", gameObject().path() + ": no state " + std::string(state));
    return;
  }
  enter(i, 0, seconds);
}

// Changes the state but writes no pose; that is left to the next `writePose`. `bind` must run
// before the fade is captured, because the capture reads the new clip's bindings.
void Animator::enter(int state, double elapsed, float fade) {
  current_ = state;
  elapsed_ = elapsed;
  // Lets the next `fireEvents` include events at time 0. When entering partway through, an event
  // exactly at the entry time does not fire.
  fresh_ = elapsed == 0;
  // Counts re-entering the same state too, so an event that restarts its own state is noticed even
  // though `current_` keeps its value.
  ++epoch_;
  bind();
  fade_ = {};
  if (fade <= 0) return;
  // The fade starts from the objects' pose as it stands.
  const AnimationClip& clip = *states_[static_cast<std::size_t>(current_)].clip;
  // Reading the live pose rather than the old clip means a fade that interrupts another continues
  // from the half-blended pose without a jump. Rotations are kept as quaternions for the slerp in
  // `writePose`; a track whose object was not found keeps the default entry and is skipped there.
  fade_.active = true;
  fade_.duration = fade;
  fade_.from.resize(clip.tracks.size());
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const Binding& b = bindings_[i];
    TrackPose& p = fade_.from[i];
    GameObject* o = b.object.get();
    if (!o) continue;
    switch (clip.tracks[i].property) {
      case TrackProperty::localPosition: p.value = o->transform().localPosition(); break;
      case TrackProperty::localEulerAngles: p.rotation = o->transform().localRotation(); break;
      case TrackProperty::localScale: p.value = o->transform().localScale(); break;
      case TrackProperty::blendShape:
        if (BlendShapes* s = b.shapes.get()) p.value.x = s->weight(b.shapeIndex);
        break;
    }
  }
}

// Resolves each track once per state entry, so steps need no path lookups and a missing target is
// logged once per entry, not every frame. Failed tracks keep empty references, which `writePose`
// skips. An object added later is picked up only when a state is next entered.
void Animator::bind() {
  const AnimationClip& clip = *states_[static_cast<std::size_t>(current_)].clip;
  bindings_.assign(clip.tracks.size(), {});
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& t = clip.tracks[i];
    GameObject* o = t.path.empty() ? &gameObject() : gameObject().find(t.path);
    if (!o) {
      log::warn("Animator", gameObject().path() + ": clip " + clip.name + " finds no object " + t.path);
      continue;
    }
    Binding& b = bindings_[i];
    b.object = o;
    if (t.property != TrackProperty::blendShape) continue;
    BlendShapes* shapes = o->getComponent<BlendShapes>();
    // A non-empty name takes precedence over the index. Without a `BlendShapes` component the
    // index is kept only for form, since the check below rejects the track anyway.
    b.shapeIndex = t.blendShapeName.empty() || !shapes ? t.blendShape : shapes->indexOf(t.blendShapeName);
    if (!shapes || b.shapeIndex < 0) {
      log::warn("Animator", o->path() + ": no blend shape " +
                                (t.blendShapeName.empty() ? std::to_string(t.blendShape) : t.blendShapeName) +
                                " for clip " + clip.name);
      continue;
    }
    b.shapes = shapes;
  }
}

// --- Stepping ----------------------------------------------------------------------------

void Animator::step(float seconds) {
  // The default state is entered here rather than when it is added, so its paths are looked up
  // once the first step comes.
  if (current_ < 0) {
    if (default_ < 0) return;
    enter(default_, 0, 0);
  }
  const State& state = states_[static_cast<std::size_t>(current_)];
  const double before = elapsed_;
  // Time never runs backwards: a negative product becomes 0. A 0.1 second frame at animator speed
  // 1 and state speed 1.2 advances 0.12 seconds.
  const double advance = std::max(0.0, double(seconds) * std::max(speed, 0.0f) * state.speed);
  // The inner maximum below keeps a time that already lies past the end: entered at 1.5 seconds of
  // a 1-second clip, it stays at 1.5 instead of being pulled back to 1.
  const float length = state.clip->length;
  // A clip that has played to its end (and does not loop) stays there.
  elapsed_ = (!state.clip->loop && length > 0) ? std::min(before + advance, std::max(before, double(length)))
                                               : before + advance;
  if (fade_.active) {
    // Fades follow the animator's speed but not the state's, so a slow state does not stretch its
    // fade. Once the duration is reached the fade is dropped before the pose is written, and that
    // pose is entirely the new state's.
    fade_.elapsed += seconds * std::max(speed, 0.0f);
    if (fade_.elapsed >= fade_.duration) fade_ = {};
  }
  // The pose comes before the events, so the operations they call find the objects already posed
  // for the new time.
  writePose();

  // Taken before the events run, to be compared afterwards. If an event entered another state,
  // checking transitions in the same step would move on from a state that has not been stepped
  // yet.
  const unsigned epoch = epoch_;
  const Ref<Animator> self(this);
  fireEvents(before, elapsed_);
  fresh_ = false;
  if (!self || epoch != epoch_ || !isActiveAndEnabled() || gameObject().destroyPending()) return;
  // Posing the new state at time 0 right away avoids showing the old pose for another frame. Its
  // events at time 0 wait for the next step.
  if (checkTransitions()) writePose();
}

// Maps the elapsed time into the clip: 2.5 seconds of a looping 1-second clip sample at 0.5, and
// exactly 1 second samples at 0. A clip that does not loop is held at its length, one without
// length at 0. Needs a current state whose bindings are up to date.
void Animator::writePose() {
  const State& state = states_[static_cast<std::size_t>(current_)];
  const AnimationClip& clip = *state.clip;
  const double length = clip.length;
  double t = elapsed_;
  if (length <= 0) {
    t = 0;
  } else if (clip.loop) {
    t = std::fmod(elapsed_, length);
  } else {
    t = std::min(elapsed_, length);
  }
  // The new state's share of the blend: 0.05 seconds into a 0.2 second fade gives 0.25. Without a
  // fade it is 1.
  const float w = fade_.active && fade_.duration > 0 ? std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f) : 1.0f;
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    const Binding& b = bindings_[i];
    GameObject* o = b.object.get();
    if (!o) continue;
    const Vec3 v = track.sample(static_cast<float>(t));
    const TrackPose* from = fade_.active ? &fade_.from[i] : nullptr;
    Transform& tr = o->transform();
    switch (track.property) {
      case TrackProperty::localPosition: tr.setLocalPosition(from ? glm::mix(from->value, v, w) : v); break;
      case TrackProperty::localScale: tr.setLocalScale(from ? glm::mix(from->value, v, w) : v); break;
      case TrackProperty::localEulerAngles:
        // The track's angles are interpolated as numbers first; only the blend with the captured
        // pose goes through quaternions.
        if (from)
          tr.setLocalRotation(glm::slerp(from->rotation, quatFromEuler(v), w));
        else
          tr.setLocalEulerAngles(v);
        break;
      case TrackProperty::blendShape:
        if (BlendShapes* s = b.shapes.get()) s->setWeight(b.shapeIndex, from ? from->value.x + (v.x - from->value.x) * w : v.x);
        break;
    }
  }
}

// Cuts the stretch from `from` to `to` into passes of the clip. For a looping 1-second clip going
// from 0.9 to 2.2, these are 0.9 to 1, 0 to 1 and 0 to 0.2. The start of the stretch is excluded
// unless the state is fresh, so an event on the boundary between two steps fires in the earlier
// one only.
void Animator::fireEvents(double from, double to) {
  const AnimationClip& clip = *states_[static_cast<std::size_t>(current_)].clip;
  if (clip.events.empty()) return;
  const double length = clip.length;
  const unsigned epoch = epoch_;
  const Ref<Animator> self(this);
  // Fires the events of one pass with lo < time <= hi (lo <= time when
  // `fromStart`); false once an event has changed the animator's situation.
  auto firePass = [&](double lo, double hi, bool fromStart) {
    for (const AnimationEvent& e : clip.events) {
      const double t = e.time;
      // Relies on the events being sorted by time.
      if (t > hi) break;
      if (t < lo || (t == lo && !fromStart)) continue;
      Component* target = nullptr;
      for (const auto& c : gameObject().components())
        if (c->hasOperation(e.operation)) {
          target = c.get();
          break;
        }
      if (target)
        target->call(e.operation, e.arg);
      else
        log::warn("Animator", gameObject().path() + ": no operation " + e.operation + " for clip " + clip.name);
      // `self` is tested first because the other tests read members, which are gone if the event
      // destroyed the animator. False also ends the loop over the remaining passes.
      if (!self || epoch != epoch_ || !isActiveAndEnabled() || gameObject().destroyPending()) return false;
    }
    return true;
  };

  if (length <= 0) {
    // A still pose has no time to pass, so only its events at time 0 fire, once per entry.
    if (fresh_) firePass(0, 0, true);
    return;
  }
  if (!clip.loop) {
    // A finished clip stays at its end for many steps; this keeps an event at exactly that time
    // from firing again. Events placed beyond the length do not fire, because the range below is
    // cut there.
    if (from >= length && !fresh_) return;
    firePass(from, std::min(to, length), fresh_);
    return;
  }
  const auto firstPass = static_cast<long long>(std::floor(from / length));
  const auto lastPass = static_cast<long long>(std::floor(to / length));
  // From pass 0 to pass 100 this starts at pass 36. That pass is then not the first one, so it
  // runs from 0 inclusive.
  long long pass = std::max(firstPass, lastPass - kMaxPassesPerStep);
  for (; pass <= lastPass; ++pass) {
    const double base = double(pass) * length;
    const bool first = pass == firstPass;
    const double lo = first ? from - base : 0;
    // When a step ends exactly on a wrap, the last pass covers just time 0 and fires the events
    // there. The next step starts at that same time without being fresh, so it leaves them out.
    const double hi = pass == lastPass ? to - base : length;
    if (!firePass(lo, hi, first ? fresh_ : true)) return;
  }
}

bool Animator::holds(const AnimatorCondition& c) const {
  const Parameter* p = find(c.parameter);
  // An undeclared parameter blocks its transition. So does a comparison that does not suit the
  // parameter's kind, since each case below accepts only its own.
  if (!p) return false;
  switch (p->kind) {
    case Kind::boolean: return c.compare == AnimatorCompare::equals && p->on == c.value;
    case Kind::trigger: return c.compare == AnimatorCompare::equals && c.value && p->on;
    case Kind::number:
      return (c.compare == AnimatorCompare::greater && p->number > c.threshold) ||
             (c.compare == AnimatorCompare::less && p->number < c.threshold);
  }
  return false;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions)
    if (!holds(c)) return false;
  // With neither conditions nor an exit time this is true at the first check, so such a transition
  // leaves its state in the first step that gets this far.
  return !t.exitTime || normalizedTime() >= *t.exitTime;
}

// Any-state transitions are searched first and win over the current state's own, whatever order
// they were added in. Skipping those that lead to the current state keeps a bool that stays true
// from restarting it on every step.
bool Animator::checkTransitions() {
  const std::string& here = currentState();
  const AnimatorTransition* chosen = nullptr;
  for (const AnimatorTransition& t : transitions_)
    if (t.from == kAnyState && (t.to != here || t.canTransitionToSelf) && conditionsHold(t)) {
      chosen = &t;
      break;
    }
  if (!chosen)
    for (const AnimatorTransition& t : transitions_)
      if (t.from == here && conditionsHold(t)) {
        chosen = &t;
        break;
      }
  if (!chosen) return false;
  // The transition uses up the triggers it tested.
  for (const AnimatorCondition& c : chosen->conditions)
    for (Parameter& p : parameters_)
      if (p.name == c.parameter && p.kind == Kind::trigger) p.on = false;
  // The index is valid because `addTransition` stores only known targets. Entering comes after the
  // triggers are cleared, so the new state's transitions cannot start from the same trigger.
  enter(stateIndex(chosen->to), 0, chosen->fade);
  return true;
}

}  // namespace vl
