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
// caller's job. Shaders and programs are created with glCreateShader /
// glCreateProgram, so their `make` takes what those need.
#include <cstdint>
#include <utility>

namespace vl::gfx {

template <typename Kind>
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

  template <typename... Args>
  static GlHandle make(Args... args) {
    return GlHandle(Kind::create(args...));
  }

  std::uint32_t id() const { return id_; }
  bool isValid() const { return id_ != 0; }
  explicit operator bool() const { return id_ != 0; }

  void reset(std::uint32_t id = 0) {
    if (id_ != 0) Kind::destroy(id_);
    id_ = id;
  }
  std::uint32_t release() { return std::exchange(id_, 0); }

 private:
  std::uint32_t id_ = 0;
};

namespace gl_kind {
struct Buffer {
  static std::uint32_t create();
  static void destroy(std::uint32_t id);
};
struct VertexArray {
  static std::uint32_t create();
  static void destroy(std::uint32_t id);
};
struct Texture {
  static std::uint32_t create();
  static void destroy(std::uint32_t id);
};
struct Framebuffer {
  static std::uint32_t create();
  static void destroy(std::uint32_t id);
};
struct Renderbuffer {
  static std::uint32_t create();
  static void destroy(std::uint32_t id);
};
struct Shader {
  static std::uint32_t create(std::uint32_t stage);  // GL_VERTEX_SHADER, GL_FRAGMENT_SHADER
  static void destroy(std::uint32_t id);
};
struct Program {
  static std::uint32_t create();
  static void destroy(std::uint32_t id);
};
}  // namespace gl_kind

using GlBuffer = GlHandle<gl_kind::Buffer>;
using GlVertexArray = GlHandle<gl_kind::VertexArray>;
using GlTexture = GlHandle<gl_kind::Texture>;
using GlFramebuffer = GlHandle<gl_kind::Framebuffer>;
using GlRenderbuffer = GlHandle<gl_kind::Renderbuffer>;
using GlShader = GlHandle<gl_kind::Shader>;
using GlProgram = GlHandle<gl_kind::Program>;

}  // namespace vl::gfx
