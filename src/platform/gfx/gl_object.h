#pragma once
// Move-only owners of OpenGL ES object names.
//
// Each wrapper holds one GL name and deletes it when destroyed or reset; a
// default-constructed wrapper holds 0 and deletes nothing. They are the only
// place that calls glDelete*, so a GL object cannot leak or be freed twice.
//
//   GlBuffer b = GlBuffer::make();        // glGenBuffers
//   glBindBuffer(GL_ARRAY_BUFFER, b.id());
//
// A name is a plain std::uint32_t (what GLuint is), so headers that keep GL
// objects as members need not see the GL API; the calls behind make() and
// reset() live in gl_object.cpp, and the platform's own .cpp files reach GL
// through platform/gfx/gl_handles.h.
//
// Rules: destroy them while their context is still current (gfx::Context
// outlives every resource); they do not track bindings, so binding is the
// caller's job. A shader's `make` takes its stage (glCreateShader's type).
#include <cstdint>
#include <utility>

namespace vl::gfx {

enum class GlKind : std::uint8_t { buffer, vertexArray, texture, framebuffer, renderbuffer, shader, program };

// The GL calls behind GlHandle (gl_object.cpp). `stage` is the shader type
// (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER) for shaders and unused otherwise.
std::uint32_t createGlObject(GlKind kind, std::uint32_t stage = 0);
void deleteGlObject(GlKind kind, std::uint32_t id);

// Deleting a texture or a buffer gives its memory back to the system there
// and then, and the software rasterizer's memory goes back page by page: a
// scene's worth of textures dropped at a load takes milliseconds. While
// deletes are deferred (the scene renderer's frames), deleteGlObject only
// notes the name, and `deleteDeferredGlObjects` deletes the oldest ones until
// `budgetMs` is spent (at least one); a noted name stays taken until then, so
// no new object is given it. Turning deferral off deletes every one left:
// do it while the context is still current. Frame thread only.
void deferGlDeletes(bool on);
std::size_t deleteDeferredGlObjects(double budgetMs);
std::size_t deferredGlObjectCount();

template <GlKind Kind>
class GlHandle {
 public:
  GlHandle() = default;
  explicit GlHandle(std::uint32_t id) : id_(id) {}
  GlHandle(GlHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.id_, 0));
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  ~GlHandle() { reset(); }

  static GlHandle make(std::uint32_t stage = 0) { return GlHandle(createGlObject(Kind, stage)); }

  std::uint32_t id() const { return id_; }
  bool isValid() const { return id_ != 0; }
  explicit operator bool() const { return id_ != 0; }

  void reset(std::uint32_t id = 0) {
    if (id_ != 0) deleteGlObject(Kind, id_);
    id_ = id;
  }
  std::uint32_t release() { return std::exchange(id_, 0); }

 private:
  std::uint32_t id_ = 0;
};

using GlBuffer = GlHandle<GlKind::buffer>;
using GlVertexArray = GlHandle<GlKind::vertexArray>;
using GlTexture = GlHandle<GlKind::texture>;
using GlFramebuffer = GlHandle<GlKind::framebuffer>;
using GlRenderbuffer = GlHandle<GlKind::renderbuffer>;
using GlShader = GlHandle<GlKind::shader>;
using GlProgram = GlHandle<GlKind::program>;

}  // namespace vl::gfx
