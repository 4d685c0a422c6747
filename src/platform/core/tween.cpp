/*
 * Advances timed changes to transforms and values. A maker fills a Tween in the engine's list and
 * returns a builder, which keeps the id and looks the tween up again for each option, since the
 * lists can move their elements. update() then starts the tweens that are due, moves their clocks,
 * writes the eased values and runs completions. Cancelling just sets `ended`; the entry stays in
 * its list until a later clean-up, so code that looks a tween up must check that flag too.
 */
#include "platform/core/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "platform/core/tween_internal.h"

namespace vl {
namespace {

// Frame times are floats; a tween whose end lies within this of the frame's
// time ends in that frame rather than one frame late.
constexpr double kTimeSlack = 1e-6;

// With axes = kAxisY, current (1, 2, 3) and v (0, 9, 0) give (1, 9, 3).
Vec3 merged(Vec3 current, const Vec4& v, std::uint8_t axes) {
  if (axes & kAxisX) current.x = v.x;
  if (axes & kAxisY) current.y = v.y;
  if (axes & kAxisZ) current.z = v.z;
  return current;
}

Vec4 currentValue(const Tween& t) {
  const Transform& tr = t.object->transform();
  const bool local = t.space == TweenSpace::local;
  switch (t.property) {
    case TweenProperty::position: return Vec4(local ? tr.localPosition() : tr.position(), 0);
    case TweenProperty::rotation: return Vec4(local ? tr.localEulerAngles() : tr.eulerAngles(), 0);
    case TweenProperty::scale: return Vec4(tr.localScale(), 0);
    // Neither can be read back from the transform. Their makers set hasFrom, so begin() does not
    // ask for a start value here.
    case TweenProperty::turn:
    case TweenProperty::value: break;
  }
  return t.from;
}

float distance(const Tween& t) {
  const Vec4 d = t.to - t.from;
  switch (t.property) {
    // All four components count, so a change of alpha adds to the length of a colour sweep.
    case TweenProperty::value: return glm::length(d);
    case TweenProperty::turn: return std::abs(d.x);
    default: break;
  }
  float sum = 0;
  // Bit i of the mask must stand for component i. Axes outside the mask hold 0 in `to` and must
  // not count: moving x from 2 to 5 while y stands at 7 gives 3, not the length of (3, -7, 0).
  for (int i = 0; i < 3; ++i)
    if (t.axes & (1 << i)) sum += d[i] * d[i];
  return std::sqrt(sum);
}

// The moment a tween first advances: where it starts from and how long it takes.
void begin(Tween& t) {
  // The start must be known before the duration, because distance() measures from it. A distance
  // of 5 at speed 10 takes 0.5 s.
  if (!t.hasFrom) t.from = currentValue(t);
  if (t.useSpeed) t.duration = t.speed > 0 ? double(distance(t)) / t.speed : 0.0;
  t.begun = true;
}

void write(Tween& t, float e) {
  // This form gives exactly `from` at e = 0 and exactly `to` at e = 1.
  const Vec4 v = t.from * (1 - e) + t.to * e;
  // Leaves before the transform is touched: a value tween's object says who owns it, not what it
  // writes.
  if (t.property == TweenProperty::value) {
    if (t.onValue) t.onValue(v);
    return;
  }
  Transform& tr = t.object->transform();
  const bool all = t.axes == kAxesXYZ;
  const bool local = t.space == TweenSpace::local;
  switch (t.property) {
    case TweenProperty::position:
      // With a partial mask the transform is read again on each write, so steps that other tweens
      // made on the other axes are kept.
      if (local)
        tr.setLocalPosition(all ? Vec3(v) : merged(tr.localPosition(), v, t.axes));
      else
        tr.setPosition(all ? Vec3(v) : merged(tr.position(), v, t.axes));
      break;
    case TweenProperty::rotation:
      if (local)
        tr.setLocalEulerAngles(all ? Vec3(v) : merged(tr.localEulerAngles(), v, t.axes));
      else
        tr.setEulerAngles(all ? Vec3(v) : merged(tr.eulerAngles(), v, t.axes));
      break;
    case TweenProperty::turn: {
      // Only the change since the last frame is applied, so other turns of
      // the same object add up instead of being overwritten.
      const float delta = v.x - t.turned;
      // For a 90 degree turn, e = 0.25 applies 22.5 degrees and e = 0.5 applies the next 22.5. On
      // the way back of a ping-pong the delta turns negative and undoes the turn.
      t.turned = v.x;
      // Multiplying on the left turns about the world axis, unlike Transform::rotate, which turns
      // about a local one.
      tr.setRotation(angleAxis(delta, t.turnAxis) * tr.rotation());
      break;
    }
    case TweenProperty::scale:
      tr.setLocalScale(all ? Vec3(v) : merged(tr.localScale(), v, t.axes));
      break;
    case TweenProperty::value: break;
  }
}

// Tweens are kept in the order they were made and ids grow with that order.
template <class Vec>
auto* findIn(Vec& list, TweenId id) {
  // The binary search needs ids in ascending order, so a list may be appended to but not
  // reordered. Ended tweens still in the list are found as well.
  auto it = std::lower_bound(list.begin(), list.end(), id.value,
                             [](const Tween& t, std::uint64_t v) { return t.id.value < v; });
  return (it != list.end() && it->id == id) ? &*it : nullptr;
}

bool belongsTo(const Tween& t, const GameObject& object) {
  // Skipping ended tweens keeps cancel() from counting one twice. The life check matters for
  // component owners, whose object can outlive them.
  return !t.ended && t.object == &object && t.life.get() != nullptr;
}

// rotation and turn share a number, so either one replaces the other in replaceOthers().
int kindOf(TweenProperty p) {
  switch (p) {
    case TweenProperty::position: return 0;
    case TweenProperty::rotation:
    case TweenProperty::turn: return 1;
    case TweenProperty::scale: return 2;
    case TweenProperty::value: break;
  }
  return -1;
}

}  // namespace

// --- Owner ------------------------------------------------------------------------

TweenOwner::TweenOwner(GameObject& o) : life(&o), object(&o) {}
// The tween's life follows the component while `object` is its game object, so cancelling by
// object also reaches tweens owned by its components.
TweenOwner::TweenOwner(Component& c) : life(&c), object(&c.gameObject()) {}

// --- Tweens -------------------------------------------------------------------------

Tweens::Tweens() = default;
// Defined here because destroying the vectors needs the complete Tween, which tween.h only
// declares.
Tweens::~Tweens() = default;

// The reference holds until the list next changes, so callers fill the tween at once and keep its
// id. Ids in joining_ are higher than those in running_, which keeps the order when the two are
// joined.
Tween& Tweens::add() {
  auto& list = updating_ ? joining_ : running_;
  Tween& t = list.emplace_back();
  t.id = TweenId{nextId_++};
  return t;
}

Tween* Tweens::find(TweenId id) {
  if (!id.valid()) return nullptr;
  if (Tween* t = findIn(running_, id)) return t;
  return findIn(joining_, id);
}

// The const_cast is sound because the other overload changes nothing; it merely returns a
// non-const pointer.
const Tween* Tweens::find(TweenId id) const { return const_cast<Tweens*>(this)->find(id); }

void Tweens::update(float dt) {
  assert(!updating_ && "tweens are advanced once per frame, not from inside a tween");
  updating_ = true;
  // Indices, not iterators: callbacks may add tweens, which go to joining_,
  // so running_ never moves during the pass.
  for (std::size_t i = 0; i < running_.size(); ++i) {
    Tween& t = running_[i];
    if (t.ended) continue;
    // Checked before pause and delay, so a tween whose owner is gone is dropped even while it is
    // held.
    if (!t.life.get()) {
      t.ended = true;
      continue;
    }
    if (t.paused) continue;
    double step = dt;
    if (!t.begun) {
      if (t.delay > 0) {
        t.delay -= dt;
        if (t.delay > kTimeSlack) continue;
        // What is left of the frame becomes the first step: a delay of 0.05 at 0.02 a frame goes
        // 0.03, 0.01, -0.01, so the tween starts with a step of 0.01.
        step = std::max(-t.delay, 0.0);
        t.delay = 0;
      }
      begin(t);
    }
    t.elapsed += step * t.direction;
    bool atEnd = false, atStart = false;
    // The clock is clamped to the end, so time past a ping-pong's turning point is dropped and the
    // way back starts from the exact end.
    if (t.direction > 0 && t.elapsed >= t.duration - kTimeSlack) {
      t.elapsed = t.duration;
      atEnd = true;
    } else if (t.direction < 0 && t.elapsed <= kTimeSlack) {
      t.elapsed = 0;
      atStart = true;
    }
    // A duration of 0 meets one of the two end cases on each advance, so it is not divided by.
    const float share = atEnd ? 1.0f : atStart ? 0.0f : static_cast<float>(t.elapsed / t.duration);
    write(t, ease(t.ease, share));
    if (atStart) {
      t.direction = 1;
    } else if (atEnd) {
      if (t.pingPong) {
        t.direction = -1;
      } else {
        // Set before the completion runs, so that isRunning() and size() called from it already
        // leave this tween out.
        t.ended = true;
        if (t.onComplete) {
          // Moved out: the callback may cancel or clear, which must not free
          // the function while it runs.
          auto done = std::move(t.onComplete);
          done();
        }
      }
    }
  }
  // Erasing has to wait until the loop is over, since it shifts the elements that the index and
  // the reference `t` rely on.
  std::erase_if(running_, [](const Tween& t) { return t.ended; });
  if (!joining_.empty()) {
    running_.insert(running_.end(), std::make_move_iterator(joining_.begin()),
                    std::make_move_iterator(joining_.end()));
    // Moving the elements out leaves empty shells behind, which must go before the next tween is
    // added.
    joining_.clear();
  }
  updating_ = false;
}

void Tweens::clear() {
  if (updating_) {
    // Inside the pass the list must stay where it is; the pass removes them.
    for (auto& t : running_) t.ended = true;
    // Tweens made in this pass can be dropped at once, as the loop does not walk this list.
    joining_.clear();
    return;
  }
  running_.clear();
  joining_.clear();
}

// Counts instead of adding the list sizes, because ended tweens and those with a lost owner stay
// listed until a pass removes them.
std::size_t Tweens::size() const {
  auto live = [](const Tween& t) { return !t.ended && t.life.get(); };
  return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), live) +
                                  std::count_if(joining_.begin(), joining_.end(), live));
}

void Tweens::cancel(TweenId id) {
  // Marking instead of erasing makes this callable from a callback inside update(), even for the
  // tween being advanced.
  if (Tween* t = find(id)) t->ended = true;
}

int Tweens::cancel(const GameObject& object) {
  int n = 0;
  for (auto* list : {&running_, &joining_})
    for (auto& t : *list)
      if (belongsTo(t, object)) t.ended = true, ++n;
  return n;
}

bool Tweens::isTweening(const GameObject& object) const {
  auto of = [&](const Tween& t) { return belongsTo(t, object); };
  return std::any_of(running_.begin(), running_.end(), of) || std::any_of(joining_.begin(), joining_.end(), of);
}

bool Tweens::isRunning(TweenId id) const {
  const Tween* t = find(id);
  return t && !t->ended && t->life.get();
}

void Tweens::replaceOthers(TweenId id) {
  const Tween* self = find(id);
  if (!self || self->ended) return;
  // The axes play no part: a new move along x also ends a running move along y. Leave
  // replaceRunning out when the two should run side by side.
  const int kind = kindOf(self->property);
  if (kind < 0) return;
  const GameObject& object = *self->object;
  // Both lists: the running move may itself have been made this frame.
  for (auto* list : {&running_, &joining_})
    for (auto& t : *list)
      if (t.id != id && kindOf(t.property) == kind && belongsTo(t, object)) t.ended = true;
}

void Tweens::pause(TweenId id) {
  // A paused tween is skipped before its delay is counted, so the delay stands still too.
  if (Tween* t = find(id)) t->paused = true;
}

void Tweens::resume(TweenId id) {
  if (Tween* t = find(id)) t->paused = false;
}

void Tweens::pauseAll() {
  for (auto* list : {&running_, &joining_})
    for (auto& t : *list) t.paused = true;
}

// Also releases tweens that were held one by one through pause(id), as there is a single flag for
// both.
void Tweens::resumeAll() {
  for (auto* list : {&running_, &joining_})
    for (auto& t : *list) t.paused = false;
}

namespace {
Tweens& engineTweens() { return engine().tweens(); }
}  // namespace

// --- Builder -------------------------------------------------------------------------

Tween* TweenBuilder::tween() const {
  // Looked up anew for each option because a stored pointer would dangle once the list grows. Null
  // for an ended tween turns the option into a no-op.
  Tween* t = tweens_->find(id_);
  return (t && !t->ended) ? t : nullptr;
}

TweenBuilder& TweenBuilder::ease(Ease curve) {
  if (Tween* t = tween()) t->ease = curve;
  return *this;
}

TweenBuilder& TweenBuilder::delay(float seconds) {
  // Ignored once the tween has begun, since update() reads the delay only before that. The same
  // holds for speed and from, which begin() uses up.
  if (Tween* t = tween(); t && !t->begun) t->delay = seconds;
  return *this;
}

TweenBuilder& TweenBuilder::speed(float perSecond) {
  if (Tween* t = tween(); t && !t->begun) t->useSpeed = true, t->speed = perSecond;
  return *this;
}

TweenBuilder& TweenBuilder::loopPingPong() {
  // Read when the tween reaches its target, so it can still be set while the tween is under way.
  if (Tween* t = tween()) t->pingPong = true;
  return *this;
}

TweenBuilder& TweenBuilder::from(const Vec3& start) {
  if (Tween* t = tween(); t && !t->begun) {
    // A value tween keeps its w, so a colour sweep keeps its starting alpha when just three
    // components are given.
    t->from = Vec4(start, t->property == TweenProperty::value ? t->from.w : 0);
    t->hasFrom = true;
  }
  return *this;
}

TweenBuilder& TweenBuilder::from(float start) {
  if (Tween* t = tween(); t && !t->begun) {
    // A value tween takes the number in x. Others take it on each axis of their mask, so
    // from(0.5f) on a three-axis scale starts at (0.5, 0.5, 0.5).
    if (t->property == TweenProperty::value)
      t->from.x = start;
    else
      t->from = Vec4(merged(Vec3(0), Vec4(start), t->axes), 0);
    t->hasFrom = true;
  }
  return *this;
}

TweenBuilder& TweenBuilder::onComplete(std::function<void()> fn) {
  // There is one completion per tween; a second call replaces the first, whichever overload is
  // used.
  if (Tween* t = tween()) t->onComplete = std::move(fn);
  return *this;
}

TweenBuilder& TweenBuilder::onComplete(Action action) {
  if (Tween* t = tween())
    t->onComplete = [a = std::move(action)] {
      // Logged before the action runs, so the line comes ahead of whatever the action itself logs.
      log::debug("Tween", "complete: " + a.describe());
      a();
    };
  return *this;
}

TweenBuilder& TweenBuilder::onComplete(Component& target, std::string operation) {
  return onComplete(Action{Ref<Component>(&target), std::move(operation), {}});
}

TweenBuilder& TweenBuilder::replaceRunning() {
  // Acts at the moment of the call, so tweens made later on the same object are not affected.
  tweens_->replaceOthers(id_);
  return *this;
}

// --- Makers -----------------------------------------------------------------------------

namespace tween {
namespace {

// Leaves hasFrom unset, so the start is read from the object when the tween begins, unless from()
// fixes it first.
TweenBuilder make(GameObject& object, TweenProperty property, TweenSpace space, std::uint8_t axes,
                  const Vec3& to, float seconds) {
  Tweens& tweens = engineTweens();
  Tween& t = tweens.add();
  t.life = Ref<Object>(&object);
  t.object = &object;
  t.property = property;
  t.space = space;
  t.axes = axes;
  t.to = Vec4(to, 0);
  // A negative time counts as 0, and the tween then reaches its target on its first advance.
  t.duration = std::max(double(seconds), 0.0);
  return {tweens, t.id};
}

// The target goes into the one masked axis and the others stay 0; distance() and merged() skip
// those, so the zeros are not written to the object.
TweenBuilder makeAxis(GameObject& object, TweenProperty property, TweenSpace space, std::uint8_t axis,
                      float to, float seconds) {
  return make(object, property, space, axis, merged(Vec3(0), Vec4(to), axis), seconds);
}

TweenBuilder makeValue(const TweenOwner& owner, const Vec4& from, const Vec4& to, float seconds,
                       std::function<void(const Vec4&)> fn) {
  Tweens& tweens = engineTweens();
  Tween& t = tweens.add();
  t.life = owner.life;
  t.object = owner.object;
  t.property = TweenProperty::value;
  t.from = from;
  t.to = to;
  // Required here: nothing else could supply the start of a value sweep.
  t.hasFrom = true;
  t.duration = std::max(double(seconds), 0.0);
  t.onValue = std::move(fn);
  return {tweens, t.id};
}

constexpr auto kPos = TweenProperty::position;
constexpr auto kRot = TweenProperty::rotation;
constexpr auto kScale = TweenProperty::scale;
constexpr auto kLocal = TweenSpace::local;
constexpr auto kWorld = TweenSpace::world;

}  // namespace

TweenBuilder moveLocal(GameObject& o, const Vec3& to, float s) { return make(o, kPos, kLocal, kAxesXYZ, to, s); }
TweenBuilder moveWorld(GameObject& o, const Vec3& to, float s) { return make(o, kPos, kWorld, kAxesXYZ, to, s); }
TweenBuilder moveLocalX(GameObject& o, float to, float s) { return makeAxis(o, kPos, kLocal, kAxisX, to, s); }
TweenBuilder moveLocalY(GameObject& o, float to, float s) { return makeAxis(o, kPos, kLocal, kAxisY, to, s); }
TweenBuilder moveLocalZ(GameObject& o, float to, float s) { return makeAxis(o, kPos, kLocal, kAxisZ, to, s); }
TweenBuilder moveWorldX(GameObject& o, float to, float s) { return makeAxis(o, kPos, kWorld, kAxisX, to, s); }
TweenBuilder moveWorldY(GameObject& o, float to, float s) { return makeAxis(o, kPos, kWorld, kAxisY, to, s); }
TweenBuilder moveWorldZ(GameObject& o, float to, float s) { return makeAxis(o, kPos, kWorld, kAxisZ, to, s); }

TweenBuilder rotateLocal(GameObject& o, const Vec3& e, float s) { return make(o, kRot, kLocal, kAxesXYZ, e, s); }
TweenBuilder rotateWorld(GameObject& o, const Vec3& e, float s) { return make(o, kRot, kWorld, kAxesXYZ, e, s); }
TweenBuilder rotateLocalX(GameObject& o, float d, float s) { return makeAxis(o, kRot, kLocal, kAxisX, d, s); }
TweenBuilder rotateLocalY(GameObject& o, float d, float s) { return makeAxis(o, kRot, kLocal, kAxisY, d, s); }
TweenBuilder rotateLocalZ(GameObject& o, float d, float s) { return makeAxis(o, kRot, kLocal, kAxisZ, d, s); }
TweenBuilder rotateWorldX(GameObject& o, float d, float s) { return makeAxis(o, kRot, kWorld, kAxisX, d, s); }
TweenBuilder rotateWorldY(GameObject& o, float d, float s) { return makeAxis(o, kRot, kWorld, kAxisY, d, s); }
TweenBuilder rotateWorldZ(GameObject& o, float d, float s) { return makeAxis(o, kRot, kWorld, kAxisZ, d, s); }

// The angle travels in the x component, which is where distance() and write() look for it. With
// speed(90), a turn of 180 degrees takes 2 s.
TweenBuilder rotateAround(GameObject& o, const Vec3& worldAxis, float degrees, float s) {
  assert(glm::length(worldAxis) > 0 && "a turn needs an axis");
  TweenBuilder b = make(o, TweenProperty::turn, kWorld, kAxisX, {degrees, 0, 0}, s);
  Tween* t = engineTweens().find(b.id());
  // The tween was added just above and nothing has removed it, so the lookup cannot return null.
  t->turnAxis = worldAxis;
  t->hasFrom = true;  // a turn starts at 0 degrees of itself
  return b;
}

// Scale tweens read and write the local scale whatever the space says; kLocal just fills the
// parameter.
TweenBuilder scale(GameObject& o, const Vec3& to, float s) { return make(o, kScale, kLocal, kAxesXYZ, to, s); }
TweenBuilder scaleX(GameObject& o, float to, float s) { return makeAxis(o, kScale, kLocal, kAxisX, to, s); }
TweenBuilder scaleY(GameObject& o, float to, float s) { return makeAxis(o, kScale, kLocal, kAxisY, to, s); }
TweenBuilder scaleZ(GameObject& o, float to, float s) { return makeAxis(o, kScale, kLocal, kAxisZ, to, s); }
TweenBuilder scaleXY(GameObject& o, const Vec2& to, float s) {
  // The 0 for z is a filler outside the mask, so the object's z scale stays as it is.
  return make(o, kScale, kLocal, kAxisX | kAxisY, {to.x, to.y, 0}, s);
}

// The float rides in x of a Vec4 whose other components stay 0, so one write path serves floats
// and colours, and distance() comes to the plain difference.
TweenBuilder value(TweenOwner owner, float from, float to, float seconds, std::function<void(float)> fn) {
  assert(fn && "a value tween needs a callback");
  return makeValue(owner, {from, 0, 0, 0}, {to, 0, 0, 0}, seconds,
                   [fn = std::move(fn)](const Vec4& v) { fn(v.x); });
}

TweenBuilder value(TweenOwner owner, const Color& from, const Color& to, float seconds,
                   std::function<void(const Color&)> fn) {
  assert(fn && "a value tween needs a callback");
  // Channels go r, g, b, a into x, y, z, w, and the lambda must unpack them in the same order.
  return makeValue(owner, {from.r, from.g, from.b, from.a}, {to.r, to.g, to.b, to.a}, seconds,
                   [fn = std::move(fn)](const Vec4& v) { fn(Color{v.x, v.y, v.z, v.w}); });
}

// These act on the engine's own list, the one the makers above add to.
void cancel(TweenId id) { engineTweens().cancel(id); }
int cancel(const GameObject& object) { return engineTweens().cancel(object); }
bool isTweening(const GameObject& object) { return engineTweens().isTweening(object); }
bool isRunning(TweenId id) { return engineTweens().isRunning(id); }
void pauseAll() { engineTweens().pauseAll(); }
void resumeAll() { engineTweens().resumeAll(); }

}  // namespace tween

}  // namespace vl
