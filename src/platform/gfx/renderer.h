#pragma once
// The draw layer: cameras, lit meshes with layered materials, batched
// sprites with stencil masks, text, particles, read-back and frame stats.
//
// Frame shape (frame thread, gfx::Context current)
//
//   renderer.beginFrame(context.drawableSize());
//   renderer.beginCamera(camera);          // binds its target, clears
//     renderer.drawMesh(mesh, model, materials);
//     renderer.drawSprite(sprite);  renderer.drawText(text);  ...
//   renderer.endCamera();                  // everything above reaches GL here
//   ... more cameras, lower depth first ...
//   Image shot = renderer.readScreen();    // optional, before endFrame
//   FrameStats stats = renderer.endFrame(&context);  // swaps (or glFinish)
//
// Order: within a camera things draw in call order; the caller sorts
// (opaque meshes first, then transparent ones back to front, then sprites
// by sorting order). Consecutive sprites, text and particles that share a
// texture, blend mode and mask state go out in one draw call, so keep
// sprites of one atlas next to each other when the order allows.
//
// Lifetimes: meshes must live until endCamera(), which is when GL uses
// them; textures (fonts' atlases included) and the camera's render target
// must not be unloaded before it (moving them is fine). Everything else
// (sprites, materials, text layouts, particle systems) is read or copied
// during the draw call and may go right after it.
//
// Frame and handedness: matrices are the usual OpenGL ones. `Camera::view`
// takes world space to GL eye space (looking down -Z); vl::Camera's
// viewMatrix() is exactly that for the game's left-handed frame, and
// `Projection` builds the same projections as vl::Camera. Faces wind
// clockwise in the game's frame (mesh.h); a model matrix with negative
// determinant (a mirror) flips the winding by itself.
//
// Materials (Unity-like names are what content uses)
//   color (_Color) x mainTexture (_MainTex, white when null) x vertex colour.
//   Lit materials get the game's lighting: a warm key light, a dim cool
//   fill, a sky/ground ambient and a soft rim that lifts silhouettes off the
//   background, with bright channels rolled off softly above 0.8; unlit
//   ones show colour as is. A mesh draws once per material in its list: the
//   first is the base (opaque unless its blend says otherwise), each further
//   one is a layer drawn over the same geometry, alpha blended, depth test
//   LEQUAL without depth writes: a pattern texture tinted by its colour.
//
// Masks: a SpriteMask writes one of 8 stencil bits where its texture's alpha
// reaches alphaCutoff (it draws no colour; with `erase` it clears the bit
// there instead). Sprites, text and particles with mask = visibleInside draw
// only where that bit is set, visibleOutside only where it is not, and only
// where every bit of `clipBits` is set as well (a stack of clip rectangles,
// each on its own bit). beginCamera clears the stencil whenever it clears
// depth; clearMasks(bits) clears those bits in between.
//
// Stats: `submitMs` is CPU time inside the renderer's calls this frame;
// `driverMs` is the part spent handing recorded passes to GL in endCamera
// (state, uniforms, uploads, draw calls: GL's work, and on llvmpipe real
// vertex processing), so ourMs() = submitMs - driverMs is our own work:
// culling, batching, building vertices, recording. `waitMs` is the time
// GL took finishing the frame: the swap (or glFinish) and any read-back
// during the frame, which waits for everything drawn before it. In --stats, "GL
// wait" is driverMs + waitMs and "render submission" the rest of the scene
// renderer's pass (its walk of the scenes included).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "platform/gfx/lighting.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particles.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"

namespace vl::gfx {

class Context;

struct Projection {
  bool orthographic = false;
  float fieldOfView = 60;  // vertical, degrees
  float orthoSize = 5;     // half the visible height, world units
  float nearClip = 0.1f;
  float farClip = 100;
  glm::mat4 matrix(float aspect) const;
};

enum class ClearMode { color, depthOnly, nothing };

struct Camera {
  glm::mat4 view{1};
  Projection projection;
  // When set, used instead of `projection` (e.g. vl::Camera::projectionMatrix()).
  std::optional<glm::mat4> projectionMatrix;
  ClearMode clear = ClearMode::color;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1};
  // x, y, width, height as fractions of the target, from its bottom-left.
  glm::vec4 viewport{0, 0, 1, 1};
  const RenderTarget* target = nullptr;  // null: the screen
};

enum class BlendMode { opaque, alpha, additive };

struct Material {
  glm::vec4 color{1};                    // _Color
  const Texture* mainTexture = nullptr;  // _MainTex; white when null
  glm::vec2 textureScale{1, 1};          // tiling of the main texture
  glm::vec2 textureOffset{0, 0};
  bool lit = true;
  bool doubleSided = false;
  BlendMode blend = BlendMode::opaque;   // for the base material; layers always blend
};

enum class MaskInteraction { none, visibleInside, visibleOutside };

// How sprite-like things (sprites, text, particles) meet what is drawn.
struct SpriteState {
  BlendMode blend = BlendMode::alpha;
  MaskInteraction mask = MaskInteraction::none;
  int maskBit = 0;         // 0..7, which mask to respect
  std::uint8_t clipBits = 0;  // stencil bits that must all be set too
  bool depthTest = false;  // true for sprites and 3D text inside a 3D scene
};

struct Sprite {
  const Texture* texture = nullptr;  // white when null
  glm::mat4 transform{1};            // local to world
  glm::vec4 rect{-0.5f, -0.5f, 1, 1};  // local x, y of the bottom-left corner, width, height
  glm::vec4 uvRect{0, 0, 1, 1};      // u, v of the picture's top-left, width, height
  glm::vec4 color{1};                // tint, alpha included
  SpriteState state;
};

struct SpriteMask {
  const Texture* texture = nullptr;  // null: the whole rect masks
  glm::mat4 transform{1};
  glm::vec4 rect{-0.5f, -0.5f, 1, 1};
  glm::vec4 uvRect{0, 0, 1, 1};
  float alphaCutoff = 0.5f;
  int maskBit = 0;
  bool erase = false;  // clears the bit where the mask covers instead of setting it
};

struct TextDraw {
  const Font* font = nullptr;
  const TextLayout* layout = nullptr;
  glm::mat4 transform{1};  // layout units to world
  glm::vec4 color{0, 0, 0, 1};
  SpriteState state;
};

struct ParticleDraw {
  const ParticleSystem* system = nullptr;
  glm::mat4 transform{1};            // the emitter's local to world
  const Texture* texture = nullptr;  // white when null
  bool billboard = true;             // face the camera; false: flat in local XY
  float alpha = 1;                   // multiplies every particle's alpha
  SpriteState state;
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int sprites = 0;  // quads of sprites, glyphs and particles
  int cameras = 0;
  double submitMs = 0;
  double driverMs = 0;
  double waitMs = 0;
  double ourMs() const { return submitMs - driverMs; }
  double totalMs() const { return submitMs + waitMs; }
};

class Renderer {
 public:
  // Compiles the shaders; needs a current context. Invalid (and logged)
  // when a shader does not compile, which on a GLES 3.0 driver is a bug.
  static Renderer load();

  Renderer();
  Renderer(Renderer&&) noexcept;
  Renderer& operator=(Renderer&&) noexcept;
  ~Renderer();

  void unload();
  bool isValid() const;
  // Waits for what the driver was handed before the first frame: the
  // screen's first clear (load) and the first build's uploads. Call once,
  // after the first scene is built. A software rasterizer's threads spend
  // that clear page-faulting the screen's memory in; with them still at it
  // in the first frame, that frame's own small allocations (a mesh's
  // buffers, a freed vector) stalled for 3 to 5 ms in one launch of two.
  // The first frame's swap waits for the same work, so it is not shown later.
  void finishStartupWork();

  Lighting& lighting();
  const Lighting& lighting() const;
  // Frustum culling of meshes by their bounds (on by default).
  void setCulling(bool on);

  // `screenSize` in pixels: the drawable size.
  void beginFrame(glm::ivec2 screenSize);
  // Swaps `present` when given (its duration is waitMs), otherwise waits with
  // glFinish so the figures still separate our work from GL's.
  FrameStats endFrame(Context* present = nullptr);
  const FrameStats& lastFrameStats() const;
  // GL's own time in this frame so far: the passes executed since beginFrame.
  double driverMsThisFrame() const;

  void beginCamera(const Camera& camera);
  void endCamera();
  // The camera's matrices while one is open (e.g. to place 3D text).
  glm::mat4 viewProjection() const;

  void drawMesh(const Mesh& mesh, const glm::mat4& model, std::span<const Material> materials);
  void drawMesh(const Mesh& mesh, const glm::mat4& model, const Material& material) {
    drawMesh(mesh, model, std::span<const Material>(&material, 1));
  }
  void drawSprite(const Sprite& sprite);
  void drawSprites(std::span<const Sprite> sprites);
  void drawSpriteMask(const SpriteMask& mask);
  void clearMasks(std::uint8_t bits = 0xFF);
  void drawText(const TextDraw& text);
  void drawParticles(const ParticleDraw& particles);

  // Pixels of the screen's back buffer (call before endFrame) or of a
  // render target, as a top-down Image. `topDown` false leaves the screen's
  // rows as GL gives them, bottom row first, for a caller that turns them
  // over off the frame thread.
  Image readScreen(bool topDown = true) const;
  Image readPixels(const RenderTarget& target) const;
  // Any colour texture's pixels (through a temporary framebuffer).
  Image readTexture(const Texture& texture) const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace vl::gfx
