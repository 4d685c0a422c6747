/*
 * Turns script paths into objects, objects into the pixel to tap, and pixels back into the object
 * a press reaches. Lookups try the running scene before the persistent one, and presses try the UI
 * before 3D shapes. Failure comes back as null or an empty optional, with a reason only from the
 * tap point lookup.
 */
#include <cctype>
#include <string>

#include "platform/automation/automation_internal.h"
#include "platform/gfx/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/physics.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#if __has_include("platform/gfx/render_components.h")
#include "platform/gfx/render_components.h"
#define VL_AUTOMATION_TEXT_MESH 1
#endif

namespace vl::automation {
namespace {

std::optional<int> childIndex(std::string_view segment) {
  if (segment.size() < 2 || segment[0] != '#') return std::nullopt;
  int v = 0;
  for (char ch : segment.substr(1)) {
    // The bound is tested before each further digit, so v stays at or below 1000009 and cannot
    // overflow; #12 gives 12, #2a gives nothing.
    if (!std::isdigit(static_cast<unsigned char>(ch)) || v > 100000) return std::nullopt;
    v = v * 10 + (ch - '0');
  }
  return v;
}

GameObject* findIn(const Scene& scene, std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  // Only a leading index is resolved here, since it picks a root: #1/Panel looks for Panel below
  // the second root. Indices further down are left to find.
  if (auto index = childIndex(first)) {
    if (*index >= static_cast<int>(scene.roots().size())) return nullptr;
    GameObject* root = scene.roots()[*index].get();
    return slash == std::string_view::npos ? root : root->find(path.substr(slash + 1));
  }
  return scene.find(path);
}

}  // namespace

GameObject* findObject(std::string_view path) {
  if (path.empty() || !hasEngine()) return nullptr;
  if (GameObject* o = findIn(engine().activeScene(), path)) return o;
  return findIn(engine().persistentScene(), path);
}

std::optional<Vec2> tapPoint(const GameObject& object, std::string& why) {
  if (ui::isUiElement(object)) return ui::screenCentre(object);
  // What the player aims at is the shape that catches the touch, when there is one.
  Vec3 world = object.transform().position();
  if (auto* box = object.getComponent<BoxCollider>())
    world = object.transform().transformPoint(box->center);
  else if (auto* sphere = object.getComponent<SphereCollider>())
    world = object.transform().transformPoint(sphere->center);
  else if (auto* shape2d = object.getComponent<Collider2D>())
    world = object.transform().transformPoint(Vec3(shape2d->offset, 0));
  const Camera* camera = Camera::main();
  if (!camera) {
    // The reasons are worded to follow the word "expected" in a failure message.
    why = "a main camera to see it, got none";
    return std::nullopt;
  }
  const Vec3 p = camera->worldToScreenPoint(world);
  if (p.z < 0) {
    why = "it in front of the main camera, got it behind";
    return std::nullopt;
  }
  return Vec2(p.x, p.y);
}

GameObject* pressTaker(Vec2 pixels) {
  if (GameObject* ui = ui::hitTest(pixels)) return ui;
  const auto hit = physics::pointerRaycast(pixels);
  return hit ? &hit->collider->gameObject() : nullptr;
}

std::optional<std::string> shownText(const GameObject& object) {
  if (auto* t = object.getComponent<ui::Text>()) return t->text;
#ifdef VL_AUTOMATION_TEXT_MESH
  if (auto* t = object.getComponent<TextMesh>()) return t->text;
#endif
  // Depth first in child order; a Text that is empty still counts and ends the search.
  for (const auto& child : object.children())
    if (auto text = shownText(*child)) return text;
  return std::nullopt;
}

}  // namespace vl::automation
