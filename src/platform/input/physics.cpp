#include "platform/input/physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/core/scene.h"
#include "platform/ui/screen.h"

namespace vl {
namespace {

constexpr float kEpsilon = 1e-8f;

// Every live shape of type T in the running scenes, in tree order.
template <class T>
std::vector<T*> liveShapes() {
  std::vector<T*> out;
  if (!hasEngine()) return out;
  for (Scene* s : {&engine().persistentScene(), &engine().activeScene()}) {
    s->forEachObject(
        [&](GameObject& o) {
          if (o.destroyPending()) return;
          for (const auto& c : o.components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) out.push_back(t);
        },
        /*includeInactive=*/false);
  }
  return out;
}

// Runs fn on every active, enabled component of `object` that is also an L.
// The list is copied first: a listener may add components as it runs.
template <class L, class Fn>
void tellListeners(GameObject& object, Fn fn) {
  std::vector<Component*> list;
  for (const auto& c : object.components()) list.push_back(c.get());
  for (Component* c : list)
    if (auto* l = dynamic_cast<L*>(c); l && c->isActiveAndEnabled()) fn(*l);
}

Vec2 xy(const Vec3& v) { return {v.x, v.y}; }
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool polygonContains(const std::array<Vec2, 4>& poly, Vec2 p) {
  // Inside (or on the edge of) a convex polygon of either winding: p is never
  // strictly on both sides of its edges.
  bool left = false, right = false;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const float c = cross(b - a, p - a);
    if (c > kEpsilon) left = true;
    if (c < -kEpsilon) right = true;
  }
  return !(left && right);
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > kEpsilon ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

bool polygonCircle(const std::array<Vec2, 4>& poly, Vec2 c, float r) {
  if (polygonContains(poly, c)) return true;
  for (std::size_t i = 0; i < poly.size(); ++i)
    if (distanceToSegment(c, poly[i], poly[(i + 1) % poly.size()]) <= r) return true;
  return false;
}

bool polygonsOverlap(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b) {
  // Separating axes: the edge normals of both; touching counts as overlap.
  for (const auto* poly : {&a, &b}) {
    for (std::size_t i = 0; i < poly->size(); ++i) {
      const Vec2 e = (*poly)[(i + 1) % poly->size()] - (*poly)[i];
      const Vec2 axis{-e.y, e.x};
      if (glm::dot(axis, axis) < kEpsilon) continue;
      float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
      for (Vec2 p : a) amin = std::min(amin, glm::dot(p, axis)), amax = std::max(amax, glm::dot(p, axis));
      for (Vec2 p : b) bmin = std::min(bmin, glm::dot(p, axis)), bmax = std::max(bmax, glm::dot(p, axis));
      if (amax < bmin || bmax < amin) return false;
    }
  }
  return true;
}

bool shapeContains(const WorldShape2D& s, Vec2 p) {
  if (s.circle) return glm::length(p - s.center) <= s.radius;
  return polygonContains(s.corners, p);
}

bool shapesOverlap(const WorldShape2D& a, const WorldShape2D& b) {
  if (glm::any(glm::lessThan(a.boundsMax, b.boundsMin)) || glm::any(glm::lessThan(b.boundsMax, a.boundsMin)))
    return false;
  if (a.circle && b.circle) return glm::length(a.center - b.center) <= a.radius + b.radius;
  if (a.circle) return polygonCircle(b.corners, a.center, a.radius);
  if (b.circle) return polygonCircle(a.corners, b.center, b.radius);
  return polygonsOverlap(a.corners, b.corners);
}

// --- Process-wide state, reset with each engine ------------------------------------
// Two shapes in contact, in tree order as the step that last saw them found
// them.
struct Contact {
  std::uint64_t firstSerial = 0, secondSerial = 0;
  Ref<Collider2D> first, second;
  bool has(std::uint64_t serial) const { return firstSerial == serial || secondSerial == serial; }
};

struct PhysicsState {
  std::function<bool(Vec2)> uiBlocks;
  Ref<Collider> pressed;
  std::vector<Contact> contacts;  // in tree order of the last physics step
  std::uint64_t nextSerial = 1;
};

PhysicsState& state() {
  static PhysicsState s;
  return s;
}

void pressAt(Vec2 px) {
  PhysicsState& s = state();
  s.pressed = nullptr;
  if (s.uiBlocks && s.uiBlocks(px)) return;
  auto hit = physics::pointerRaycast(px);
  if (!hit) return;
  s.pressed = hit->collider;
  tellListeners<PointerListener3D>(hit->collider->gameObject(), [](PointerListener3D& l) { l.onPointerDown(); });
}

void releaseAt(Vec2 px) {
  PhysicsState& s = state();
  Collider* c = s.pressed.get();
  s.pressed = nullptr;
  if (!c) return;
  tellListeners<PointerListener3D>(c->gameObject(), [](PointerListener3D& l) { l.onPointerUp(); });
  // The release itself may have taken the shape away; ask again.
  auto hit = physics::pointerRaycast(px);
  if (hit && hit->collider == c)
    tellListeners<PointerListener3D>(c->gameObject(), [](PointerListener3D& l) { l.onPointerUpAsButton(); });
}

void deliverPointer() {
  const Input& in = input();
  const Vec2 px = in.pointerPosition();
  if (in.pointerPressed() && in.pointerReleased() && in.pointerHeld()) {
    // Up, then down again, before this frame: finish the old press first.
    releaseAt(px);
    pressAt(px);
    return;
  }
  if (in.pointerPressed()) pressAt(px);
  if (in.pointerHeld() && !in.pointerPressed())
    if (Collider* c = state().pressed.get())
      tellListeners<PointerListener3D>(c->gameObject(), [](PointerListener3D& l) { l.onPointerDrag(); });
  if (in.pointerReleased()) releaseAt(px);
}

}  // namespace

// --- 3D ------------------------------------------------------------------------------

std::optional<float> BoxCollider::intersect(const Ray& ray) const {
  const Mat4 world = transform().localToWorld();
  if (std::abs(glm::determinant(world)) < kEpsilon) return std::nullopt;
  // In local space the box is axis-aligned; an affine map keeps the ray's
  // parameter, so t there is the world distance along the unit direction.
  const Mat4 inv = glm::inverse(world);
  const Vec3 o = Vec3(inv * Vec4(ray.origin, 1));
  const Vec3 d = Vec3(inv * Vec4(ray.direction, 0));
  const Vec3 half = glm::abs(size) * 0.5f;
  const Vec3 lo = center - half, hi = center + half;
  float tmin = -1e30f, tmax = 1e30f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < kEpsilon) {
      if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    tmin = std::max(tmin, t0);
    tmax = std::min(tmax, t1);
  }
  if (tmax < tmin || tmin < 0) return std::nullopt;
  return tmin;
}

std::optional<float> SphereCollider::intersect(const Ray& ray) const {
  const Vec3 s = glm::abs(transform().lossyScale());
  const float r = radius * std::max({s.x, s.y, s.z});
  const Vec3 oc = ray.origin - transform().transformPoint(center);
  const float b = glm::dot(oc, ray.direction);
  const float c = glm::dot(oc, oc) - r * r;
  if (c < 0) return std::nullopt;  // starts inside
  const float disc = b * b - c;
  if (disc < 0) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t < 0) return std::nullopt;
  return t;
}

std::optional<RaycastHit> physics::pointerRaycast(Vec2 px) {
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  // A press on the letterbox bars reaches nothing: no shape shows there.
  const Vec4 area = screen().gameArea();
  if (px.x < area.x || px.y < area.y || px.x > area.x + area.z || px.y > area.y + area.w) return std::nullopt;
  return raycast(cam->screenPointToRay(px));
}

std::optional<RaycastHit> physics::raycast(const Ray& ray, float maxDistance) {
  std::optional<RaycastHit> best;
  for (Collider* c : liveShapes<Collider>()) {
    auto t = c->intersect(ray);
    if (!t || *t > maxDistance || (best && *t >= best->distance)) continue;
    best = RaycastHit{c, ray.origin + ray.direction * *t, *t};
  }
  return best;
}

Vec3 screenToWorldPoint(const Camera& camera, Vec3 screenPoint) {
  const Ray ray = camera.screenPointToRay(Vec2(screenPoint));
  const Vec3 fwd = camera.transform().forward();
  const Vec3 eye = camera.transform().position();
  const float along = glm::dot(ray.direction, fwd);
  if (std::abs(along) < kEpsilon) return ray.origin;
  const float t = (screenPoint.z - glm::dot(ray.origin - eye, fwd)) / along;
  return ray.origin + ray.direction * t;
}

// --- 2D ------------------------------------------------------------------------------

Collider2D::Collider2D() : serial_(state().nextSerial++) {}

bool Collider2D::containsPoint(Vec2 world) const { return shapeContains(worldShape(), world); }

bool Collider2D::overlaps(const Collider2D& other) const { return shapesOverlap(worldShape(), other.worldShape()); }

WorldShape2D BoxCollider2D::worldShape() const {
  const Vec2 h = glm::abs(size) * 0.5f;
  const Mat4 m = transform().localToWorld();
  auto at = [&](float x, float y) { return xy(Vec3(m * Vec4(offset.x + x, offset.y + y, 0, 1))); };
  WorldShape2D w;
  w.corners = {at(-h.x, -h.y), at(h.x, -h.y), at(h.x, h.y), at(-h.x, h.y)};
  w.boundsMin = w.boundsMax = w.corners[0];
  for (Vec2 p : w.corners) w.boundsMin = glm::min(w.boundsMin, p), w.boundsMax = glm::max(w.boundsMax, p);
  return w;
}

WorldShape2D CircleCollider2D::worldShape() const {
  const Vec3 s = glm::abs(transform().lossyScale());
  WorldShape2D w;
  w.circle = true;
  w.center = xy(transform().transformPoint(Vec3(offset, 0)));
  w.radius = radius * std::max(s.x, s.y);
  w.boundsMin = w.center - Vec2(w.radius);
  w.boundsMax = w.center + Vec2(w.radius);
  return w;
}

namespace {
// Tree order in, topmost first out.
void sortTopmostFirst(std::vector<Collider2D*>& out) {
  std::reverse(out.begin(), out.end());
  std::stable_sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) {
    return a->transform().position().z < b->transform().position().z;
  });
}
}  // namespace

std::vector<Collider2D*> physics2d::overlapPointAll(Vec2 world) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : liveShapes<Collider2D>())
    if (c->containsPoint(world)) out.push_back(c);
  sortTopmostFirst(out);
  return out;
}

std::vector<Collider2D*> physics2d::raycastAll(const Ray& ray) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : liveShapes<Collider2D>()) {
    Vec3 p = ray.origin;
    if (std::abs(ray.direction.z) > kEpsilon) {
      const float t = (c->transform().position().z - ray.origin.z) / ray.direction.z;
      if (t < 0) continue;
      p += ray.direction * t;
    }
    if (c->containsPoint(xy(p))) out.push_back(c);
  }
  sortTopmostFirst(out);
  return out;
}

Collider2D* physics2d::raycast(const Ray& ray) {
  auto all = raycastAll(ray);
  return all.empty() ? nullptr : all.front();
}

Collider2D* physics2d::overlapPoint(Vec2 world) {
  auto all = overlapPointAll(world);
  return all.empty() ? nullptr : all.front();
}

void physics2d::updateTriggers() {
  struct Entry {
    Collider2D* collider;
    const GameObject* object;
    bool trigger;
    WorldShape2D shape;
  };
  std::vector<Entry> all;
  for (Collider2D* c : liveShapes<Collider2D>()) all.push_back({c, &c->gameObject(), c->isTrigger, c->worldShape()});
  // Broad phase: a sweep along x over the shapes' bounds, so a pair is
  // tested only when their bounds meet on x (touching counts, as in
  // shapesOverlap). Each shape meets the triggers still open on x, and a
  // trigger every shape still open; two triggers meet once.
  // A shape whose bounds are not finite (a degenerate transform) meets
  // nothing, and would break the sort's order.
  std::vector<std::size_t> byLeft;
  byLeft.reserve(all.size());
  auto finite = [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
  for (std::size_t i = 0; i < all.size(); ++i)
    if (finite(all[i].shape.boundsMin) && finite(all[i].shape.boundsMax)) byLeft.push_back(i);
  std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t a, std::size_t b) {
    return all[a].shape.boundsMin.x < all[b].shape.boundsMin.x;
  });
  std::vector<std::pair<std::size_t, std::size_t>> found;  // indices, tree order within a pair
  std::vector<std::size_t> open, openTriggers;
  auto test = [&](std::size_t a, std::size_t b) {
    if (all[a].object != all[b].object && shapesOverlap(all[a].shape, all[b].shape)) found.push_back(std::minmax(a, b));
  };
  for (std::size_t k : byLeft) {
    const float left = all[k].shape.boundsMin.x;
    auto closed = [&](std::size_t i) { return all[i].shape.boundsMax.x < left; };
    std::erase_if(open, closed);
    std::erase_if(openTriggers, closed);
    if (all[k].trigger) {
      for (std::size_t i : open) test(i, k);
      openTriggers.push_back(k);
    } else {
      for (std::size_t i : openTriggers) test(i, k);
    }
    open.push_back(k);
  }
  std::sort(found.begin(), found.end());

  std::vector<Contact> now;
  now.reserve(found.size());
  for (auto [i, j] : found)
    now.push_back({all[i].collider->serial(), all[j].collider->serial(), all[i].collider, all[j].collider});
  // Contacts are compared by their serial pairs, looked up in a sorted list.
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  auto keys = [](const std::vector<Contact>& list) {
    std::vector<Key> out;
    out.reserve(list.size());
    for (const Contact& c : list) out.emplace_back(c.firstSerial, c.secondSerial);
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<Key> nowKeys = keys(now), earlierKeys = keys(state().contacts);
  auto listed = [](const std::vector<Key>& sorted, const Contact& c) {
    return std::binary_search(sorted.begin(), sorted.end(), Key(c.firstSerial, c.secondSerial));
  };
  std::vector<Contact> ended, started;
  for (const Contact& c : state().contacts)
    if (!listed(nowKeys, c)) ended.push_back(c);
  for (const Contact& c : now)
    if (!listed(earlierKeys, c)) started.push_back(c);
  state().contacts = now;

  // Told after the search, so a listener that moves, switches off or
  // destroys things does not change which contacts this step finds.
  // An object already destroyed (also by an earlier listener of this step)
  // hears nothing more; the other side still hears about it.
  auto tell = [](const Contact& c, auto event) {
    Collider2D* a = c.first.get();
    Collider2D* b = c.second.get();
    if (!a || !b) return;
    if (!a->gameObject().destroyPending())
      tellListeners<TriggerListener2D>(a->gameObject(), [&](TriggerListener2D& l) { (l.*event)(*b); });
    if (!b->gameObject().destroyPending())
      tellListeners<TriggerListener2D>(b->gameObject(), [&](TriggerListener2D& l) { (l.*event)(*a); });
  };
  for (const Contact& c : ended) tell(c, &TriggerListener2D::onTriggerExit2D);
  for (const Contact& c : started) tell(c, &TriggerListener2D::onTriggerEnter2D);
  for (const Contact& c : now) tell(c, &TriggerListener2D::onTriggerStay2D);
}

namespace {
// A destroyed shape's contacts end as it goes: the shape it touched hears the
// exit now, while both still exist, unless that one is going in the same
// sweep (destroyed too, or in the scene that is ending) or the engine is
// shutting down.
void endContactsOf(Collider2D& gone) {
  std::vector<Contact>& list = state().contacts;
  const std::uint64_t serial = gone.serial();
  std::vector<Ref<Collider2D>> partners;
  for (const Contact& c : list)
    if (c.has(serial)) partners.push_back(c.firstSerial == serial ? c.second : c.first);
  std::erase_if(list, [&](const Contact& c) { return c.has(serial); });
  if (partners.empty() || !hasEngine() || !engine().inFrame()) return;
  const GameObject& self = gone.gameObject();
  for (const Ref<Collider2D>& p : partners) {
    Collider2D* other = p.get();
    if (!other) continue;
    GameObject& o = other->gameObject();
    if (o.destroyPending() || (!self.destroyPending() && &o.scene() == &self.scene())) continue;
    tellListeners<TriggerListener2D>(o, [&](TriggerListener2D& l) { l.onTriggerExit2D(gone); });
  }
}
}  // namespace

void Collider2D::onDestroy() { endContactsOf(*this); }

// --- Wiring ----------------------------------------------------------------------------

void setUiBlocksPointer(std::function<bool(Vec2 pixels)> blocks) { state().uiBlocks = std::move(blocks); }

std::array<HookId, 2> installInputAndPhysics(Engine& engine) {
  input().reset();
  PhysicsState& s = state();
  s.uiBlocks = nullptr;
  s.pressed = nullptr;
  s.contacts.clear();
  const HookId inputHook = engine.addHook(Phase::input, [] {
    input().beginFrame();
    deliverPointer();
  });
  return {inputHook, engine.addHook(Phase::physics, [] { physics2d::updateTriggers(); })};
}

}  // namespace vl
