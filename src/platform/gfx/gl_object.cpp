/*
 * Maps each GlKind to its GL create and delete calls, so GlHandle can own names without its header
 * seeing GL. GlHandle::make() and reset() end up here, and both need the context current.
 */
#include "platform/gfx/gl_handles.h"

namespace vl::gfx {

// Shaders and programs return their name; the other kinds write it through a pointer. A 0 result
// leaves the handle invalid.
std::uint32_t createGlObject(GlKind kind, std::uint32_t stage) {
  GLuint id = 0;
  switch (kind) {
    case GlKind::buffer: glGenBuffers(1, &id); break;
    case GlKind::vertexArray: glGenVertexArrays(1, &id); break;
    case GlKind::texture: glGenTextures(1, &id); break;
    case GlKind::framebuffer: glGenFramebuffers(1, &id); break;
    case GlKind::renderbuffer: glGenRenderbuffers(1, &id); break;
    case GlKind::shader: id = glCreateShader(stage); break;
    case GlKind::program: id = glCreateProgram(); break;
  }
  return id;
}

void deleteGlObject(GlKind kind, std::uint32_t id) {
  switch (kind) {
    case GlKind::buffer: glDeleteBuffers(1, &id); break;
    case GlKind::vertexArray: glDeleteVertexArrays(1, &id); break;
    case GlKind::texture: glDeleteTextures(1, &id); break;
    case GlKind::framebuffer: glDeleteFramebuffers(1, &id); break;
    case GlKind::renderbuffer: glDeleteRenderbuffers(1, &id); break;
    case GlKind::shader: glDeleteShader(id); break;
    case GlKind::program: glDeleteProgram(id); break;
  }
}

}  // namespace vl::gfx
