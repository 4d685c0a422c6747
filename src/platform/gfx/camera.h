#pragma once
// Cameras: where the world is seen from. This header holds what a camera is
// (projection, clear, viewport, draw order) and the maths between the world
// and the screen; the renderer draws every enabled camera in `depth` order.
//
// Projection follows the axis convention of platform/core/math.h: the camera looks
// along its +Z (forward) with +Y up. Orthographic cameras see `orthoSize`
// units above and below their centre.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vl {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

enum class ClearFlags { color, depthOnly, nothing };

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;  // vertical, degrees
  float orthoSize = 5;
  float nearClip = 0.1f;
  float farClip = 100;
  ClearFlags clear = ClearFlags::color;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  float depth = 0;            // lower draws first
  // x, y, width, height as fractions of the target, or of the screen's
  // letterboxed game area (platform/ui/screen.h) for a camera without one.
  Vec4 viewport{0, 0, 1, 1};
  // Off-screen target size in pixels; 0 draws to the screen. The renderer
  // keeps the target itself.
  int targetWidth = 0;
  int targetHeight = 0;
  // A camera drawn only to be read back (a design photographed for saving,
  // platform/gfx/async_readback.h): its target is made for each picture and
  // goes once the pixels are out of it, instead of staying between pictures.
  bool targetOnlyForReadbacks = false;
  // When set, this camera draws only that object and what lies below it (a
  // camera that photographs one design); otherwise everything.
  Ref<GameObject> renderOnly;

  // Pixels of the surface this camera draws to (its target or the screen's
  // game area), times its viewport.
  Vec2 surfaceSize() const;
  float aspect() const;
  // View matrix as OpenGL wants it (right-handed, looking down -Z).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  // Screen pixels (from the bottom left) to a ray into the world.
  Ray screenPointToRay(Vec2 pixels) const;
  // World point to screen pixels (z: distance along the view, negative behind).
  Vec3 worldToScreenPoint(const Vec3& world) const;

  // The first enabled camera tagged "MainCamera" in the running scenes.
  static Camera* main();
};

}  // namespace vl
