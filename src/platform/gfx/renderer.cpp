/*
 * Records the meshes, sprites, masks, text and particles of one camera at a time and turns them
 * into GL draws when that camera ends. Between beginCamera and endCamera the draw methods append
 * to shared arrays in call order and are ignored outside that span; State::execute then uploads
 * the quads in one go and replays the commands in the same order. Meshes are kept by pointer and
 * textures by GL name, so both must live until endCamera. beginFrame resets the statistics that
 * the passes and read-backs add to, and endFrame presents or waits, then publishes them.
 */
#include "platform/gfx/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/gfx/context.h"
#include "platform/gfx/shaders_internal.h"
#include "platform/os/log.h"
#include "platform/core/elapsed.h"

namespace vl::gfx {

namespace {
constexpr const char* kTag = "Renderer";
using Clock = std::chrono::steady_clock;

// The attribute pointers set in load rely on this layout: position in bytes 0 to 11, uv in 12 to
// 19, color in 20 to 23.
struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  uint8_t color[4];
};
static_assert(sizeof(SpriteVertex) == 24);

// Clamps each channel to 0..1 and rounds it to a byte, red lowest: 0.5 gives lround(127.5) = 128.
// On a little-endian machine the bytes then lie in memory as r, g, b, a, the order the color
// attribute reads.
uint32_t packColor(const glm::vec4& c) {
  auto b = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// One material pass over one mesh. The material is copied, but the mesh is only pointed at and
// must stay in place until the camera ends.
struct MeshCommand {
  const Mesh* mesh;
  glm::mat4 model;
  glm::mat3 normal;
  Material material;
  GLuint texture;  // resolved when recorded
  // Set for every material after the first; execute blends these even when they ask for opaque.
  bool layer;
  // The model matrix has a negative determinant, which reverses the winding of the triangles.
  bool mirrored;
};

// What a run of quads does to the stencil: tests it (colour quads) or
// sets or clears its mask bit (masks).
enum class MaskWrite : uint8_t { none, set, clear };

// A run of quads drawn with one call, or a mask written with one.
struct QuadCommand {
  GLuint texture;
  // Counted in quads; execute turns it into a byte offset into the index buffer.
  int firstQuad;
  int quadCount;
  SpriteState state;
  MaskWrite maskWrite;
  // The mask's own cutoff for masks, -1 for colour quads. Runs merge only when it is exactly
  // equal.
  float alphaCutoff;
};

enum class Kind : uint8_t { mesh, quads, clearMasks };
struct Command {
  Kind kind;
  // Position in `meshes` or `quads`, depending on the kind; for clearMasks it holds the stencil
  // bits themselves.
  uint32_t index;
};

// Points with dot(n, p) + d >= 0 lie on the inner side. n has unit length, so that sum is a
// distance in world units.
struct Plane {
  glm::vec3 n;
  float d;
};

// Time spent in the renderer's public calls, nested calls counted once.
class Timed {
 public:
  // Both references point into the renderer's State, which must outlive this scope. Only the scope
  // that brings the depth back to 0 adds its time.
  Timed(double& total, int& depth) : total_(total), depth_(depth), start_(Clock::now()) {
    ++depth_;
  }
  ~Timed() {
    if (--depth_ == 0) total_ += msSince(start_);
  }

 private:
  double& total_;
  int& depth_;
  Clock::time_point start_;
};

// load fills this by position, so the order of the fields must match the order of the uniform
// names there.
struct MeshUniforms {
  GLint viewProj, model, normalMatrix, uvTransform, mainTex, color, cameraPos, keyDir, keyColor,
      sky, ground, rimColor, shape, lit, twoSided, fillDir, fillColor;
};
struct SpriteUniforms {
  GLint viewProj, tex, alphaCutoff;
};
}  // namespace

// orthoSize is half the height of the view and the width follows from the aspect: size 5 at aspect
// 2 spans -10 to 10 across and -5 to 5 up. fieldOfView is the vertical angle in degrees.
glm::mat4 Projection::matrix(float aspect) const {
  if (orthographic) {
    const float h = orthoSize, w = orthoSize * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

struct Renderer::State {
  GlProgram meshProgram;
  GlProgram spriteProgram;
  MeshUniforms mu{};
  SpriteUniforms su{};
  Texture white;
  GlVertexArray spriteVao;
  GlBuffer spriteVertices;
  GlBuffer quadIndices;
  // How many quads the index buffer can serve; it grows and does not shrink.
  int quadIndexCapacity = 0;
  size_t spriteBufferBytes = 0;

  Lighting lighting;
  bool culling = true;
  // The shader compiler is given back after the first frame (see endFrame).
  bool compilerReleased = false;

  glm::ivec2 screen{0};
  bool inFrame = false;
  bool inCamera = false;
  Camera camera;
  glm::ivec2 targetSize{0};
  // 0 stands for the screen.
  GLuint targetFramebuffer = 0;
  glm::mat4 view{1}, proj{1}, viewProj{1};
  glm::vec3 cameraPos{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
  Plane planes[6]{};

  // The recording of the current camera. beginCamera clears these four arrays but keeps their
  // capacity, so a steady scene soon stops allocating.
  std::vector<Command> commands;
  std::vector<MeshCommand> meshes;
  std::vector<QuadCommand> quads;
  std::vector<SpriteVertex> vertices;

  FrameStats stats;
  FrameStats last;
  int depth = 0;

  void extractPlanes() {
    // Gribb-Hartmann: each clip plane is a sum or difference of matrix rows.
    const glm::mat4 m = glm::transpose(viewProj);
    // After the transpose m[i] reads as row i. The order is left, right, bottom, top, near, far.
    const glm::vec4 rows[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                               m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (int i = 0; i < 6; ++i) {
      const float len = glm::length(glm::vec3(rows[i]));
      // Dividing w along with the normal turns the plane test into a true distance, which visible
      // compares with a radius.
      planes[i] = {glm::vec3(rows[i]) / len, rows[i].w / len};
    }
  }

  // Tests a sphere round the mesh's box. Its radius is half the box's diagonal times the largest
  // axis scale: a 2 x 2 x 1 box has a diagonal of 3, so 1.5, or 3 at scale 2. A sphere just
  // outside a corner of the view can still pass, which only costs a draw.
  bool visible(const Mesh& mesh, const glm::mat4& model) const {
    const Bounds& b = mesh.bounds();
    if (b.isEmpty()) return false;
    const glm::vec3 center = glm::vec3(model * glm::vec4(b.center(), 1));
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float radius = glm::length(b.size()) * 0.5f * scale;
    for (const Plane& p : planes) {
      if (glm::dot(p.n, center) + p.d < -radius) return false;
    }
    return true;
  }

  // Appends quads to the last run when it can share the draw call.
  void addQuadRun(GLuint texture, const SpriteState& state, MaskWrite maskWrite, float cutoff,
                  int count) {
    // Only the latest command may be extended, so merging cannot change the drawing order. Callers
    // push their vertices first, which puts the new quads right behind those of the last run;
    // raising its count is enough to cover them.
    if (!commands.empty() && commands.back().kind == Kind::quads) {
      QuadCommand& q = quads[commands.back().index];
      if (q.texture == texture && q.maskWrite == maskWrite && q.alphaCutoff == cutoff &&
          q.state.blend == state.blend && q.state.mask == state.mask &&
          q.state.maskBit == state.maskBit && q.state.clipBits == state.clipBits &&
          q.state.depthTest == state.depthTest) {
        q.quadCount += count;
        return;
      }
    }
    // The quads just pushed end the vertex array: with 40 vertices and a count of 3 the run starts
    // at quad 40 / 4 - 3 = 7.
    const int first = int(vertices.size() / 4) - count;
    quads.push_back({texture, first, count, state, maskWrite, cutoff});
    commands.push_back({Kind::quads, uint32_t(quads.size() - 1)});
  }

  // Null or invalid textures resolve to the one-pixel white texture, so untextured draws need no
  // program of their own.
  GLuint textureId(const Texture* t) const {
    return t && t->isValid() ? t->glId() : white.glId();
  }

  void pushQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], uint32_t color) {
    for (int i = 0; i < 4; ++i) {
      SpriteVertex v;
      v.position = corners[i];
      v.uv = uvs[i];
      std::memcpy(v.color, &color, 4);
      vertices.push_back(v);
    }
  }

  // Corners of a local rectangle (x, y, w, h) under a transform, clockwise
  // from the bottom-left, with uvs from a top-left based uv rect.
  void pushRect(const glm::mat4& m, const glm::vec4& rect, const glm::vec4& uv, bool flipV,
                uint32_t color) {
    // The rectangle lies in the local plane z = 0, so the matrix's z axis plays no part.
    const glm::vec3 o = glm::vec3(m[3]), ax = glm::vec3(m[0]), ay = glm::vec3(m[1]);
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.z, y1 = rect.y + rect.w;
    const glm::vec3 corners[4] = {o + ax * x0 + ay * y0, o + ax * x0 + ay * y1,
                                  o + ax * x1 + ay * y1, o + ax * x1 + ay * y0};
    float vTop = uv.y, vBottom = uv.y + uv.w;
    if (flipV) {
      // The texture's rows run bottom up, so v is mirrored: a rect with y 0.25 and height 0.25
      // goes from 0.25 and 0.5 to 0.75 and 0.5.
      vTop = 1.0f - vTop;
      vBottom = 1.0f - vBottom;
    }
    const glm::vec2 uvs[4] = {{uv.x, vBottom}, {uv.x, vTop}, {uv.x + uv.z, vTop},
                              {uv.x + uv.z, vBottom}};
    pushQuad(corners, uvs, color);
  }

  // The indices depend only on a quad's number, so one buffer serves every pass and is rebuilt
  // only when it is too small. Doubling from 1024 keeps that rare: 3000 quads give a capacity of
  // 4096.
  void ensureQuadIndices(int quadCount) {
    if (quadCount <= quadIndexCapacity) return;
    int capacity = std::max(1024, quadIndexCapacity);
    while (capacity < quadCount) capacity *= 2;
    std::vector<uint32_t> idx(size_t(capacity) * 6);
    for (int q = 0; q < capacity; ++q) {
      const uint32_t b = uint32_t(q) * 4;
      // Two triangles that share the diagonal from the first corner to the third; quad 1 gets 4,
      // 5, 6 and 4, 6, 7.
      const uint32_t six[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(six, six + 6, &idx[size_t(q) * 6]);
    }
    // The element buffer binding is stored in the vertex array, so the array has to be bound
    // first. That is also how execute finds the indices by binding the array alone.
    glBindVertexArray(spriteVao.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    quadIndexCapacity = capacity;
  }

  void applyBlend(BlendMode mode) {
    if (mode == BlendMode::opaque) {
      glDisable(GL_BLEND);
      return;
    }
    glEnable(GL_BLEND);
    if (mode == BlendMode::additive) {
      // The alpha factors leave the target's alpha as it was, so additive quads brighten a picture
      // without making its transparent background opaque.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      // Colour is weighted by the source alpha while alpha itself adds up as a + dst * (1 - a).
      // Over a transparent black target this leaves premultiplied colour: red at alpha 0.5 is
      // stored as (0.5, 0, 0, 0.5).
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }

  void applyStencil(const QuadCommand& q) {
    // Clamped so the shift stays within the eight stencil bits.
    const GLuint bit = 1u << std::clamp(q.state.maskBit, 0, 7);
    if (q.maskWrite != MaskWrite::none) {
      glEnable(GL_STENCIL_TEST);
      // Limits the write to this one bit, so other masks and clip bits survive. The reference 0xFF
      // sets it and 0 clears it. GL_REPLACE is given for the pass case only, so discarded
      // fragments and those that fail the depth test change nothing.
      glStencilMask(bit);
      glStencilFunc(GL_ALWAYS, q.maskWrite == MaskWrite::set ? 0xFF : 0, bit);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      return;
    }
    // Drawn where the tested bits read `expected`: every clip bit set, the
    // mask's bit set inside it and clear outside.
    const GLuint tested = q.state.clipBits | (q.state.mask == MaskInteraction::none ? 0u : bit);
    if (tested == 0) {
      glDisable(GL_STENCIL_TEST);
      return;
    }
    // With clipBits 0x80 and mask bit 0, both kinds test 0x81: inside expects 0x81, outside
    // expects 0x80.
    const GLuint expected = q.state.clipBits | (q.state.mask == MaskInteraction::visibleInside ? bit : 0u);
    glEnable(GL_STENCIL_TEST);
    // Colour quads read the stencil without changing it, so one mask can serve many of them.
    glStencilMask(0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_EQUAL, GLint(expected), tested);
  }

  void execute();
};

Renderer::Renderer() = default;
Renderer::Renderer(Renderer&&) noexcept = default;
Renderer& Renderer::operator=(Renderer&&) noexcept = default;
Renderer::~Renderer() = default;

namespace {
// Clears every buffer of the screen and hands the clear to the driver
// without waiting for it. A software rasterizer's threads touch a new
// framebuffer's memory for the first time in its first pass, several
// milliseconds of page faults; started here, they run while this thread
// compiles the programs, not inside the game's first frame.
void clearScreenAhead() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glClearColor(0, 0, 0, 0);
  glFlush();
}
}  // namespace

Renderer Renderer::load() {
  Renderer r;
  auto s = std::make_unique<State>();
  clearScreenAhead();
  s->meshProgram = shaders::compile(shaders::kMeshVertex, shaders::kMeshFragment, "mesh");
  s->spriteProgram = shaders::compile(shaders::kSpriteVertex, shaders::kSpriteFragment, "sprite");
  // The returned renderer has no state, which isValid() reports as false.
  if (!s->meshProgram || !s->spriteProgram) return r;

  const GLuint mp = s->meshProgram.id();
  auto mloc = [&](const char* n) { return glGetUniformLocation(mp, n); };
  s->mu = {mloc("uViewProj"), mloc("uModel"),    mloc("uNormalMatrix"), mloc("uUvTransform"),
           mloc("uMainTex"),  mloc("uColor"),    mloc("uCameraPos"),    mloc("uKeyDir"),
           mloc("uKeyColor"), mloc("uSky"),      mloc("uGround"),       mloc("uRimColor"),
           mloc("uShape"),    mloc("uLit"),      mloc("uTwoSided"),     mloc("uFillDir"),
           mloc("uFillColor")};
  const GLuint sp = s->spriteProgram.id();
  s->su = {glGetUniformLocation(sp, "uViewProj"), glGetUniformLocation(sp, "uTex"),
           glGetUniformLocation(sp, "uAlphaCutoff")};
  glUseProgram(mp);
  // Sampler values stay with their program, so setting them once is enough; execute binds textures
  // to unit 0 only.
  glUniform1i(s->mu.mainTex, 0);
  glUseProgram(sp);
  glUniform1i(s->su.tex, 0);
  glUseProgram(0);

  s->white = Texture::load(makeImage(1, 1, {255, 255, 255, 255}));
  s->spriteVao = GlVertexArray::make();
  s->spriteVertices = GlBuffer::make();
  s->quadIndices = GlBuffer::make();
  // The vertex array remembers the buffer that is bound when each attribute pointer is set.
  // execute may therefore refill spriteVertices but must not replace the buffer object without
  // setting the pointers again.
  glBindVertexArray(s->spriteVao.id());
  glBindBuffer(GL_ARRAY_BUFFER, s->spriteVertices.id());
  glEnableVertexAttribArray(shaders::kPosition);
  glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
  glEnableVertexAttribArray(shaders::kUv);
  glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(shaders::kColor);
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  s->ensureQuadIndices(1024);
  s->stats = {};
  r.s_ = std::move(s);
  return r;
}

void Renderer::unload() { s_.reset(); }

void Renderer::finishStartupWork() {
  // Blocks until GL has carried out everything queued so far, including the uploads and the screen
  // clear from load.
  if (s_) glFinish();
}
bool Renderer::isValid() const { return s_ != nullptr; }

// Needs a valid renderer, since the reference points into its state.
Lighting& Renderer::lighting() { return s_->lighting; }
const Lighting& Renderer::lighting() const { return s_->lighting; }
void Renderer::setCulling(bool on) {
  if (s_) s_->culling = on;
}

void Renderer::beginFrame(glm::ivec2 screenSize) {
  if (!s_) return;
  // Closed before the statistics are reset, so the pass left open still draws and counts towards
  // the old frame.
  if (s_->inCamera) endCamera();
  s_->stats = {};
  s_->screen = screenSize;
  s_->inFrame = true;
}

FrameStats Renderer::endFrame(Context* present) {
  if (!s_) return {};
  if (s_->inCamera) endCamera();
  const auto t = Clock::now();
  if (!s_->compilerReleased) {
    // The two programs are the game's only ones: the driver may free its
    // compiler (Mesa's GLSL built-ins, about 9 MiB held for the whole run
    // otherwise; a later compile brings it back). The freeing (about a
    // millisecond) runs here while the driver's threads draw the first frame,
    // not before it.
    glFlush();
    glReleaseShaderCompiler();
    s_->compilerReleased = true;
  }
  if (present) {
    present->swap();
  } else {
    // With nothing to present, waiting here still makes sure the frame is drawn, and its cost
    // lands in waitMs.
    glFinish();
  }
  // Added, not assigned: read-backs during the frame have already booked their waits here.
  s_->stats.waitMs += msSince(t);
  s_->inFrame = false;
  s_->last = s_->stats;
  return s_->last;
}

double Renderer::driverMsThisFrame() const { return s_ ? s_->stats.driverMs : 0; }

const FrameStats& Renderer::lastFrameStats() const {
  // Gives callers something to refer to when there is no renderer.
  static const FrameStats none;
  return s_ ? s_->last : none;
}

void Renderer::beginCamera(const Camera& camera) {
  if (!s_) return;
  if (s_->inCamera) endCamera();
  Timed timed(s_->stats.submitMs, s_->depth);
  State& s = *s_;
  s.inCamera = true;
  s.camera = camera;
  const glm::ivec2 size = camera.target ? glm::ivec2(camera.target->width(), camera.target->height())
                                        : s.screen;
  s.targetSize = size;
  // The target's size and framebuffer name are taken now, so the target must not be unloaded or
  // remade before endCamera.
  s.targetFramebuffer = camera.target ? camera.target->framebuffer() : 0;
  // The viewport is a fraction of the target: a width share of 0.5 on 1920 x 1080 gives 960 x 1080
  // and an aspect of about 0.89. The minimum of 1 keeps an empty viewport from dividing by zero.
  const float w = std::max(1.0f, float(size.x) * camera.viewport.z);
  const float h = std::max(1.0f, float(size.y) * camera.viewport.w);
  s.view = camera.view;
  // A matrix given by the caller is used as it is, without the aspect computed above.
  s.proj = camera.projectionMatrix ? *camera.projectionMatrix : camera.projection.matrix(w / h);
  s.viewProj = s.proj * s.view;
  // The inverse of the view is the camera's placement in the world: columns 0 and 1 are its right
  // and up axes, which billboards use, and column 3 is its position.
  const glm::mat4 inv = glm::inverse(s.view);
  s.cameraPos = glm::vec3(inv[3]);
  s.cameraRight = glm::normalize(glm::vec3(inv[0]));
  s.cameraUp = glm::normalize(glm::vec3(inv[1]));
  // Has to follow viewProj, from which the planes are read.
  s.extractPlanes();
  s.commands.clear();
  s.meshes.clear();
  s.quads.clear();
  s.vertices.clear();
  ++s.stats.cameras;
}

glm::mat4 Renderer::viewProjection() const { return s_ ? s_->viewProj : glm::mat4(1); }

void Renderer::drawMesh(const Mesh& mesh, const glm::mat4& model,
                        std::span<const Material> materials) {
  if (!s_ || !s_->inCamera || !mesh.isValid() || materials.empty()) return;
  Timed timed(s_->stats.submitMs, s_->depth);
  State& s = *s_;
  // Tested while recording, so a culled mesh adds no command for any of its materials.
  if (s.culling && !s.visible(mesh, model)) {
    ++s.stats.meshesCulled;
    return;
  }
  ++s.stats.meshesDrawn;
  // Keeps normals perpendicular to their surface under uneven scale: stretching x by 2 multiplies
  // the normal's x by 0.5.
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  // The passes of one mesh are recorded back to back, base first, so each layer finds the base's
  // depth already written when the base is opaque.
  for (size_t i = 0; i < materials.size(); ++i) {
    s.meshes.push_back(
        {&mesh, model, normal, materials[i], s.textureId(materials[i].mainTexture), i > 0, mirrored});
    s.commands.push_back({Kind::mesh, uint32_t(s.meshes.size() - 1)});
  }
}

void Renderer::drawSprite(const Sprite& sprite) { drawSprites(std::span<const Sprite>(&sprite, 1)); }

void Renderer::drawSprites(std::span<const Sprite> sprites) {
  if (!s_ || !s_->inCamera) return;
  Timed timed(s_->stats.submitMs, s_->depth);
  State& s = *s_;
  for (const Sprite& sp : sprites) {
    const bool flip = sp.texture && sp.texture->isValid() && sp.texture->originBottomLeft();
    s.pushRect(sp.transform, sp.rect, sp.uvRect, flip, packColor(sp.color));
    // Recorded singly, yet neighbours with the same texture and state end up in one draw call.
    s.addQuadRun(s.textureId(sp.texture), sp.state, MaskWrite::none, -1.0f, 1);
    ++s.stats.sprites;
  }
}

void Renderer::drawSpriteMask(const SpriteMask& mask) {
  if (!s_ || !s_->inCamera) return;
  Timed timed(s_->stats.submitMs, s_->depth);
  State& s = *s_;
  const bool flip = mask.texture && mask.texture->isValid() && mask.texture->originBottomLeft();
  s.pushRect(mask.transform, mask.rect, mask.uvRect, flip, 0xFFFFFFFFu);
  SpriteState state;
  // Masks write no colour, so blending has no use here; one fixed mode also lets matching masks
  // share a run.
  state.blend = BlendMode::opaque;
  state.maskBit = std::clamp(mask.maskBit, 0, 7);
  s.addQuadRun(s.textureId(mask.texture), state, mask.erase ? MaskWrite::clear : MaskWrite::set,
               mask.alphaCutoff, 1);
}

void Renderer::clearMasks(std::uint8_t bits) {
  if (!s_ || !s_->inCamera || bits == 0) return;
  // Being a command of its own, it stops later quads from merging into a run recorded before the
  // clear.
  s_->commands.push_back({Kind::clearMasks, bits});
}

void Renderer::drawText(const TextDraw& text) {
  if (!s_ || !s_->inCamera || !text.font || !text.layout || text.layout->quads.empty()) return;
  Timed timed(s_->stats.submitMs, s_->depth);
  State& s = *s_;
  const Texture& atlas = text.font->texture();
  if (!atlas.isValid()) return;
  const uint32_t color = packColor(text.color);
  const glm::mat4& m = text.transform;
  const glm::vec3 o = glm::vec3(m[3]), ax = glm::vec3(m[0]), ay = glm::vec3(m[1]);
  for (const GlyphQuad& q : text.layout->quads) {
    const glm::vec3 corners[4] = {o + ax * q.min.x + ay * q.min.y, o + ax * q.min.x + ay * q.max.y,
                                  o + ax * q.max.x + ay * q.max.y, o + ax * q.max.x + ay * q.min.y};
    // Corners run bottom-left, top-left, top-right, bottom-right, as in pushRect. uvMin belongs to
    // the glyph's top-left, hence the exchanged y values.
    const glm::vec2 uvs[4] = {{q.uvMin.x, q.uvMax.y}, q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax};
    s.pushQuad(corners, uvs, color);
  }
  const int n = int(text.layout->quads.size());
  // All glyphs come from one atlas, so the whole text is a single run.
  s.addQuadRun(atlas.glId(), text.state, MaskWrite::none, -1.0f, n);
  s.stats.sprites += n;
}

void Renderer::drawParticles(const ParticleDraw& draw) {
  if (!s_ || !s_->inCamera || !draw.system || draw.system->particles().empty()) return;
  Timed timed(s_->stats.submitMs, s_->depth);
  State& s = *s_;
  const glm::mat4& m = draw.transform;
  const float aspect = draw.system->settings().aspect;
  // Billboards take the emitter's size scale but the camera's orientation.
  const float scale = glm::length(glm::vec3(m[0]));
  const glm::vec3 right = draw.billboard ? s.cameraRight * scale : glm::vec3(m[0]);
  const glm::vec3 up = draw.billboard ? s.cameraUp * scale : glm::vec3(m[1]);
  const bool flip = draw.texture && draw.texture->isValid() && draw.texture->originBottomLeft();
  const glm::vec2 uvs[4] = {{0, flip ? 0.0f : 1.0f}, {0, flip ? 1.0f : 0.0f},
                            {1, flip ? 1.0f : 0.0f}, {1, flip ? 0.0f : 1.0f}};
  int n = 0;
  for (const Particle& p : draw.system->particles()) {
    // Particles that would not show push no vertices. The run is therefore sized by n and not by
    // the particle count, or its first quad would be computed wrongly.
    if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
    const glm::vec3 center = glm::vec3(m * glm::vec4(p.position, 1));
    const float a = glm::radians(p.rotation);
    const float c = std::cos(a), sn = std::sin(a);
    const float hw = 0.5f * p.size * aspect, hh = 0.5f * p.size;
    // Turns the quad within its own plane: at 90 degrees rx points along up and ry against right.
    // The aspect widens only the half width.
    const glm::vec3 rx = (right * c + up * sn) * hw;
    const glm::vec3 ry = (up * c - right * sn) * hh;
    const glm::vec3 corners[4] = {center - rx - ry, center - rx + ry, center + rx + ry,
                                  center + rx - ry};
    s.pushQuad(corners, uvs, packColor(draw.alpha == 1.0f ? p.color : p.color * glm::vec4(1, 1, 1, draw.alpha)));
    ++n;
  }
  if (n == 0) return;
  s.addQuadRun(s.textureId(draw.texture), draw.state, MaskWrite::none, -1.0f, n);
  s.stats.sprites += n;
}

void Renderer::endCamera() {
  if (!s_ || !s_->inCamera) return;
  Timed timed(s_->stats.submitMs, s_->depth);
  // Executing the pass is nearly all GL calls (state, uniforms, draws,
  // uploads), and llvmpipe does real work inside them, so all of it counts
  // as driver time; our share is the recording before it.
  const auto t = Clock::now();
  // The arrays stay filled until the next beginCamera. The scope timed above spans this call too,
  // so driverMs is a part of submitMs and not an addition to it.
  s_->execute();
  s_->stats.driverMs += msSince(t);
  s_->inCamera = false;
}

void Renderer::State::execute() {
  const glm::ivec2 size = targetSize;
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
  const int vx = int(std::lround(camera.viewport.x * float(size.x)));
  const int vy = int(std::lround(camera.viewport.y * float(size.y)));
  const int vw = int(std::lround(camera.viewport.z * float(size.x)));
  const int vh = int(std::lround(camera.viewport.w * float(size.y)));
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport but respects the scissor, so a camera that covers part of the
  // target needs one to leave the rest alone.
  const bool partial = vx != 0 || vy != 0 || vw != size.x || vh != size.y;
  if (partial) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  if (camera.clear != ClearMode::nothing) {
    // Depth and stencil are cleared even when the colour is kept, so a camera drawn over another
    // starts without its masks and depths.
    GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (camera.clear == ClearMode::color) {
      const glm::vec4& c = camera.clearColor;
      glClearColor(c.r, c.g, c.b, c.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    // glClear obeys the write masks; one left closed by other GL code would keep old contents in
    // place.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(bits);
  }

  if (!vertices.empty()) {
    // The pass's quads go up together, and the runs below differ only in their offset into the
    // shared indices.
    ensureQuadIndices(int(vertices.size() / 4));
    glBindBuffer(GL_ARRAY_BUFFER, spriteVertices.id());
    const size_t bytes = vertices.size() * sizeof(SpriteVertex);
    // A fresh store each pass: the driver never waits for last pass's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max(bytes, spriteBufferBytes)), nullptr,
                 GL_STREAM_DRAW);
    // The store may be larger than this pass needs, as it keeps the largest size seen; only the
    // front is filled and drawn.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
    spriteBufferBytes = std::max(bytes, spriteBufferBytes);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  // What is bound at the moment, 0 for nothing yet, so GL is told only about changes. Both
  // programs sample unit 0, so the texture stays valid across a switch.
  GLuint program = 0, texture = 0;
  // Uniforms belong to their program, so each needs the camera's values once per pass, on its
  // first use.
  bool meshCameraSet = false, spriteCameraSet = false;

  for (const Command& cmd : commands) {
    if (cmd.kind == Kind::clearMasks) {
      // The write mask limits the clear to these bits; the index field carries them directly.
      glStencilMask(cmd.index);
      glClear(GL_STENCIL_BUFFER_BIT);
      continue;
    }
    if (cmd.kind == Kind::mesh) {
      const MeshCommand& m = meshes[cmd.index];
      m.mesh->syncMorphs();
      if (program != meshProgram.id()) {
        program = meshProgram.id();
        glUseProgram(program);
        // Undoes what a run of quads may have left behind: a stencil test, no depth test, or
        // colour writes off after a mask. Meshes in a row change none of these.
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      }
      if (!meshCameraSet) {
        meshCameraSet = true;
        const Lighting& l = lighting;
        glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(mu.cameraPos, 1, glm::value_ptr(cameraPos));
        glUniform3fv(mu.keyDir, 1, glm::value_ptr(l.keyDirection));
        glUniform3fv(mu.keyColor, 1, glm::value_ptr(l.keyColor));
        glUniform3fv(mu.sky, 1, glm::value_ptr(l.skyAmbient));
        glUniform3fv(mu.ground, 1, glm::value_ptr(l.groundAmbient));
        glUniform3fv(mu.rimColor, 1, glm::value_ptr(l.rimColor));
        glUniform3fv(mu.fillDir, 1, glm::value_ptr(l.fillDirection));
        glUniform3fv(mu.fillColor, 1, glm::value_ptr(l.fillColor));
        glUniform4f(mu.shape, l.rimStrength, l.rimPower, l.specular, l.shininess);
      }
      const Material& mat = m.material;
      // An opaque layer would hide the base below it, so it is blended by alpha instead; other
      // modes are kept.
      const BlendMode blend = m.layer && mat.blend == BlendMode::opaque ? BlendMode::alpha : mat.blend;
      applyBlend(blend);
      // Equal depths must pass: a layer repeats the base's geometry with the same matrices and
      // lands on exactly the depth the base wrote.
      glDepthFunc(GL_LEQUAL);
      // Blended surfaces test depth without writing it, so they do not block what is drawn after
      // them.
      glDepthMask(blend == BlendMode::opaque ? GL_TRUE : GL_FALSE);
      if (mat.doubleSided) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
      }
      // Clockwise fronts in the game's frame; a mirroring model matrix turns them.
      glFrontFace(m.mirrored ? GL_CCW : GL_CW);
      glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(m.model));
      glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(m.normal));
      glUniform4f(mu.uvTransform, mat.textureScale.x, mat.textureScale.y, mat.textureOffset.x,
                  mat.textureOffset.y);
      glUniform4fv(mu.color, 1, glm::value_ptr(mat.color));
      glUniform1i(mu.lit, mat.lit ? 1 : 0);
      glUniform1i(mu.twoSided, mat.doubleSided ? 1 : 0);
      if (m.texture != texture) {
        texture = m.texture;
        glBindTexture(GL_TEXTURE_2D, texture);
      }
      glBindVertexArray(m.mesh->vertexArray());
      glDrawElements(GL_TRIANGLES, m.mesh->indexCount(), m.mesh->indexType(), nullptr);
      ++stats.drawCalls;
      stats.triangles += m.mesh->triangleCount();
      continue;
    }
    const QuadCommand& q = quads[cmd.index];
    if (program != spriteProgram.id()) {
      program = spriteProgram.id();
      glUseProgram(program);
      // Quads show from both sides, so a transform that mirrors them does not make them vanish.
      glDisable(GL_CULL_FACE);
      // Without depth writes, quads cover one another in recorded order whatever their distance,
      // while opaque meshes can still hide them.
      glDepthMask(GL_FALSE);
      glDepthFunc(GL_LEQUAL);
      // Bound again at each switch, because meshes bind vertex arrays of their own.
      glBindVertexArray(spriteVao.id());
    }
    if (!spriteCameraSet) {
      spriteCameraSet = true;
      glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    }
    glUniform1f(su.alphaCutoff, q.alphaCutoff);
    applyBlend(q.state.blend);
    applyStencil(q);
    if (q.state.depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // A mask marks only the stencil. The next colour quad, or the switch to the mesh program,
    // turns colour writes on again.
    if (q.maskWrite != MaskWrite::none) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    else glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (q.texture != texture) {
      texture = q.texture;
      glBindTexture(GL_TEXTURE_2D, texture);
    }
    // Six 32-bit indices per quad: a run that starts at quad 7 begins at byte 7 * 6 * 4 = 168.
    glDrawElements(GL_TRIANGLES, q.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(q.firstQuad) * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += q.quadCount * 2;
  }

  // Puts GL back to a plain state for whatever runs next; closed write masks, for example, would
  // hold back a later clear.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  // GL keeps an error until it is asked, so this one may stem from a call made before the pass.
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) log::warn(kTag, "GL error " + std::to_string(err) + " in a camera pass");
}

namespace {
// A read-back waits for GL to finish everything drawn so far; that wait is
// GL's time (`waitMs`), not ours.
Image readBound(int x, int y, int w, int h, double* waitMs) {
  Image image = makeImage(w, h);
  if (!image.isValid()) return image;
  const auto t = Clock::now();
  // RGBA rows are multiples of 4 bytes, so this alignment adds no padding and the rows fit the
  // image exactly.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  if (waitMs) *waitMs += msSince(t);
  return image;  // rows as GL gives them: bottom row first
}
}  // namespace

Image Renderer::readScreen(bool topDown) const {
  if (!s_ || s_->screen.x <= 0 || s_->screen.y <= 0) return {};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Image image = readBound(0, 0, s_->screen.x, s_->screen.y, &s_->stats.waitMs);
  // Without topDown the caller gets GL's order, bottom row first, and is spared the flip.
  if (topDown) flipVertically(image);
  return image;
}

Image Renderer::readPixels(const RenderTarget& target) const {
  if (!target.isValid()) {
    log::warn(kTag, "cannot read an invalid render target");
    return {};
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
  Image image = readBound(0, 0, target.width(), target.height(), s_ ? &s_->stats.waitMs : nullptr);
  // Leaves the screen bound, not the framebuffer that was bound before the call.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  flipVertically(image);
  return image;
}

Image Renderer::readTexture(const Texture& texture) const {
  if (!texture.isValid()) {
    log::warn(kTag, "cannot read an invalid texture");
    return {};
  }
  // The texture is read through a temporary framebuffer, which is unbound again before it goes at
  // the end of the function.
  GlFramebuffer fb = GlFramebuffer::make();
  glBindFramebuffer(GL_FRAMEBUFFER, fb.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.glId(), 0);
  Image image;
  // Fails for formats GL cannot render to; the caller then gets an empty image.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    image = readBound(0, 0, texture.width(), texture.height(), s_ ? &s_->stats.waitMs : nullptr);
    // Texel row 0 is the first row uploaded: top-down textures read back
    // top-down already; render textures were written bottom row first.
    if (texture.originBottomLeft()) flipVertically(image);
  } else {
    log::warn(kTag, "texture cannot be read back");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return image;
}

}  // namespace vl::gfx
