#pragma once
// Off-screen pictures a camera can draw into: a framebuffer with an RGBA8
// colour texture and a depth 24 / stencil 8 buffer of one fixed size.
//
// The colour texture is an ordinary Texture (texture.h) that sprites and
// materials can show, e.g. a camera's view on a raw image; it is marked
// originBottomLeft() because GL writes it bottom row first, and the sprite
// path flips it upright. Read it back with readPixels (renderer.h).
//
// Needs a current gfx::Context; move-only. A size of 0 or beyond what the
// GL allows gives an invalid target and a "[RenderTarget] ..." warning.
#include "platform/gfx/gl_object.h"
#include "platform/gfx/texture.h"

namespace vl::gfx {

class RenderTarget {
 public:
  static RenderTarget load(int width, int height, const TextureOptions& options = {});

  RenderTarget() = default;
  RenderTarget(RenderTarget&&) noexcept = default;
  RenderTarget& operator=(RenderTarget&&) noexcept = default;

  void unload();
  // Lets the depth and stencil buffer go while the colour stays readable: a
  // target drawn for the last time needs only its pixels read.
  void dropDepthStencil();
  bool hasDepthStencil() const { return depthStencil_.isValid(); }
  bool isValid() const { return framebuffer_.isValid(); }
  int width() const { return color_.width(); }
  int height() const { return color_.height(); }
  const Texture& colorTexture() const { return color_; }
  std::uint32_t framebuffer() const { return framebuffer_.id(); }  // the GL name, for the renderer

 private:
  GlFramebuffer framebuffer_;
  GlRenderbuffer depthStencil_;
  Texture color_;
};

}  // namespace vl::gfx
