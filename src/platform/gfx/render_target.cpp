/*
 * Builds an off-screen framebuffer from a colour texture and one depth and stencil renderbuffer,
 * and can later free the latter alone. Both operations put the caller's framebuffer binding back,
 * so they can run between other GL work.
 */
#include "platform/gfx/render_target.h"

#include <string>

#include "platform/gfx/gl_handles.h"
#include "platform/os/log.h"

namespace vl::gfx {

RenderTarget RenderTarget::load(int width, int height, const TextureOptions& options) {
  RenderTarget t;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // Checked before any GL object is made, so a refused size leaves nothing to clean up.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    log::warn("RenderTarget", "cannot make a target of " + std::to_string(width) + " x " +
                                  std::to_string(height));
    return t;
  }
  t.color_ = Texture::makeRenderable(width, height, options);
  t.depthStencil_ = GlRenderbuffer::make();
  glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil_.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  t.framebuffer_ = GlFramebuffer::make();
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color_.glId(), 0);
  // Depth and stencil share one packed buffer, so a single attachment serves both.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            t.depthStencil_.id());
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::warn("RenderTarget", "framebuffer incomplete (status " + std::to_string(status) + ")");
    // Hands back an empty target, so isValid() is false instead of true for an incomplete
    // framebuffer.
    return RenderTarget();
  }
  return t;
}

void RenderTarget::unload() { *this = RenderTarget(); }

void RenderTarget::dropDepthStencil() {
  if (!depthStencil_.isValid()) return;
  // Attached to a framebuffer that is not bound, a deleted renderbuffer
  // would stay alive through the attachment.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  // Once detached, the buffer can go; a second call returns at the first check.
  depthStencil_ = {};
}

}  // namespace vl::gfx
