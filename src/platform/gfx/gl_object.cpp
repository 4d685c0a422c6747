/*
 * Creates and deletes GL objects by kind, deleting at once or queueing the name while deferral is
 * on. One shared queue joins the calls: deleteGlObject fills it, and deleteDeferredGlObjects or
 * switching deferral off empties it. Nothing here locks, so calls must stay on the thread whose
 * context is current.
 */
#include "platform/gfx/gl_handles.h"

#include <chrono>
#include <deque>
#include <utility>

#include "platform/core/elapsed.h"

namespace vl::gfx {
namespace {

// `names` is empty whenever `on` is false: names enter only while it is true, and switching it off
// drains them.
struct Deferred {
  bool on = false;
  std::deque<std::pair<GlKind, std::uint32_t>> names;  // oldest first
};

Deferred& deferred() {
  static Deferred d;
  return d;
}

void deleteNow(GlKind kind, std::uint32_t id) {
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

}  // namespace

std::uint32_t createGlObject(GlKind kind, std::uint32_t stage) {
  // Stays 0 if GL creates no shader or program, which GlHandle treats as holding nothing.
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
  if (deferred().on)
    deferred().names.emplace_back(kind, id);
  else
    deleteNow(kind, id);
}

void deferGlDeletes(bool on) {
  Deferred& d = deferred();
  d.on = on;
  if (on) return;
  for (const auto& [kind, id] : d.names) deleteNow(kind, id);
  d.names.clear();
}

std::size_t deleteDeferredGlObjects(double budgetMs) {
  const auto started = std::chrono::steady_clock::now();
  auto& names = deferred().names;
  std::size_t deleted = 0;
  while (!names.empty()) {
    deleteNow(names.front().first, names.front().second);
    names.pop_front();
    ++deleted;
    // Checked after each delete, so the budget can be overrun: at 1.5 ms each, 2 ms allows two
    // deletes, ending at 3 ms.
    if (msSince(started) >= budgetMs) break;
  }
  return deleted;
}

std::size_t deferredGlObjectCount() { return deferred().names.size(); }

}  // namespace vl::gfx
