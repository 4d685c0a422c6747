#pragma once
// Move-only owners of raw OpenGL ES object names.
//
// Each wrapper holds one GL name and deletes it when destroyed or reset; a
// default-constructed wrapper holds 0 and deletes nothing. They are the only
// place that calls glDelete*, so a GL object cannot leak or be freed twice.
//
//   GlBuffer b = GlBuffer::make();        // glGenBuffers
//   glBindBuffer(GL_ARRAY_BUFFER, b.id());
//
// Rules: destroy them while their context is still current (gfx::Context
// outlives every resource); they do not track bindings, so binding is the
// caller's job. Shaders and programs are created with glCreateShader /
// glCreateProgram, so their `make` takes what those need.
#include <GLES3/gl3.h>

#include <utility>

namespace vl::gfx {

template <typename Traits>
class GlHandle {
 public:
  GlHandle() = default;
  explicit GlHandle(GLuint id) : id_(id) {}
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
    return GlHandle(Traits::create(args...));
  }

  GLuint id() const { return id_; }
  bool isValid() const { return id_ != 0; }
  explicit operator bool() const { return id_ != 0; }

  void reset(GLuint id = 0) {
    if (id_ != 0) Traits::destroy(id_);
    id_ = id;
  }
  GLuint release() { return std::exchange(id_, 0); }

 private:
  GLuint id_ = 0;
};

namespace gl_traits {
struct Buffer {
  static GLuint create() { GLuint id = 0; glGenBuffers(1, &id); return id; }
  static void destroy(GLuint id) { glDeleteBuffers(1, &id); }
};
struct VertexArray {
  static GLuint create() { GLuint id = 0; glGenVertexArrays(1, &id); return id; }
  static void destroy(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct Texture {
  static GLuint create() { GLuint id = 0; glGenTextures(1, &id); return id; }
  static void destroy(GLuint id) { glDeleteTextures(1, &id); }
};
struct Framebuffer {
  static GLuint create() { GLuint id = 0; glGenFramebuffers(1, &id); return id; }
  static void destroy(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct Renderbuffer {
  static GLuint create() { GLuint id = 0; glGenRenderbuffers(1, &id); return id; }
  static void destroy(GLuint id) { glDeleteRenderbuffers(1, &id); }
};
struct Shader {
  static GLuint create(GLenum type) { return glCreateShader(type); }
  static void destroy(GLuint id) { glDeleteShader(id); }
};
struct Program {
  static GLuint create() { return glCreateProgram(); }
  static void destroy(GLuint id) { glDeleteProgram(id); }
};
}  // namespace gl_traits

using GlBuffer = GlHandle<gl_traits::Buffer>;
using GlVertexArray = GlHandle<gl_traits::VertexArray>;
using GlTexture = GlHandle<gl_traits::Texture>;
using GlFramebuffer = GlHandle<gl_traits::Framebuffer>;
using GlRenderbuffer = GlHandle<gl_traits::Renderbuffer>;
using GlShader = GlHandle<gl_traits::Shader>;
using GlProgram = GlHandle<gl_traits::Program>;

}  // namespace vl::gfx
