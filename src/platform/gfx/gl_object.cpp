#include "platform/gfx/gl_handles.h"

namespace vl::gfx::gl_kind {

std::uint32_t Buffer::create() { GLuint id = 0; glGenBuffers(1, &id); return id; }
void Buffer::destroy(std::uint32_t id) { glDeleteBuffers(1, &id); }

std::uint32_t VertexArray::create() { GLuint id = 0; glGenVertexArrays(1, &id); return id; }
void VertexArray::destroy(std::uint32_t id) { glDeleteVertexArrays(1, &id); }

std::uint32_t Texture::create() { GLuint id = 0; glGenTextures(1, &id); return id; }
void Texture::destroy(std::uint32_t id) { glDeleteTextures(1, &id); }

std::uint32_t Framebuffer::create() { GLuint id = 0; glGenFramebuffers(1, &id); return id; }
void Framebuffer::destroy(std::uint32_t id) { glDeleteFramebuffers(1, &id); }

std::uint32_t Renderbuffer::create() { GLuint id = 0; glGenRenderbuffers(1, &id); return id; }
void Renderbuffer::destroy(std::uint32_t id) { glDeleteRenderbuffers(1, &id); }

std::uint32_t Shader::create(std::uint32_t stage) { return glCreateShader(stage); }
void Shader::destroy(std::uint32_t id) { glDeleteShader(id); }

std::uint32_t Program::create() { return glCreateProgram(); }
void Program::destroy(std::uint32_t id) { glDeleteProgram(id); }

}  // namespace vl::gfx::gl_kind
