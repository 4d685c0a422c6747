#pragma once
// GPU textures made from Images (image.h).
//
// Coordinates
//   A texture keeps its Image's rows as they are, so uv (0, 0) samples the
//   picture's top-left and v grows downwards, the glTF convention, which
//   models and sprites (renderer.h) follow. Textures that a render target
//   draws into are the exception: GL writes them bottom row first, and they
//   say so through originBottomLeft(); the sprite drawing flips v for them,
//   so a camera's picture shows upright on a raw image.
//
// Rules
//   Needs a current gfx::Context; frame thread only. Move-only; unload() or
//   the destructor frees the GL texture. Loading an invalid Image gives an
//   invalid Texture and a "[Texture] ..." warning. Draw calls accept an
//   invalid or null texture and sample plain white instead.
//
// Alpha textures (font atlases) store one channel and read as white with
// that channel as alpha, so text draws through the same sprite path.
#include <cstdint>
#include <span>

#include "platform/gfx/gl_object.h"
#include "platform/gfx/image.h"

namespace vl::gfx {

enum class TextureFilter { nearest, linear };
enum class TextureWrap { clamp, repeat };

// What a texture stores of its picture. Grey pictures (a mask, a tintable
// layer) keep a byte of grey and a byte of alpha, pictures white in every
// pixel only their alpha; sampling reads both back as the RGBA they came from.
// The software rasterizer keeps textures in our memory, so this halves or
// quarters what a grey picture costs there.
enum class TextureChannels { rgba, greyAlpha, whiteAlpha };

// The fewest channels that hold `image` exactly (a scan of every pixel: call
// it where the picture is decoded, not in a frame step).
TextureChannels fewestChannels(const Image& image);

struct TextureOptions {
  TextureFilter filter = TextureFilter::linear;
  bool mipmaps = false;  // trilinear when filter is linear; costs a third more memory
  TextureWrap wrap = TextureWrap::clamp;
  // Anything but rgba must hold the picture (fewestChannels), or it comes out wrong.
  TextureChannels channels = TextureChannels::rgba;
};

class Texture {
 public:
  // With mipmaps, `mipLevels` are levels 1 and below as mipLevelsBelow
  // (image.h) makes them; left empty, they are made here.
  static Texture load(const Image& image, const TextureOptions& options = {},
                      std::span<const Image> mipLevels = {});
  // One byte a pixel, rows top-down, read as white with alpha = the byte.
  static Texture loadAlpha(int width, int height, std::span<const uint8_t> alpha,
                           const TextureOptions& options = {});
  // Uninitialised RGBA8 storage, rows bottom-up (for render targets).
  static Texture makeRenderable(int width, int height, const TextureOptions& options = {});

  Texture() = default;
  Texture(Texture&&) noexcept = default;
  Texture& operator=(Texture&&) noexcept = default;

  void unload();
  bool isValid() const { return id_.isValid(); }
  int width() const { return width_; }
  int height() const { return height_; }
  bool alphaOnly() const { return alphaOnly_; }
  bool originBottomLeft() const { return bottomUp_; }
  const TextureOptions& options() const { return options_; }
  std::uint32_t glId() const { return id_.id(); }  // the GL texture name, for the renderer

  // Replaces the whole picture; a different size reallocates. False (and a
  // log line) for an invalid Image or texture.
  bool update(const Image& image);
  // Writes `image` with its top-left at (x, y) in top-down texel coordinates.
  // False when the region does not fit inside the texture, or for a texture
  // of fewer channels than RGBA.
  bool updateRegion(int x, int y, const Image& image);
  void setOptions(const TextureOptions& options);

 private:
  // Filters and wrap of the bound texture; with mipmaps, GL generates them
  // unless the levels were uploaded already.
  void applyOptions(bool generateMipmaps = true);
  GlTexture id_;
  int width_ = 0;
  int height_ = 0;
  bool alphaOnly_ = false;
  bool bottomUp_ = false;
  TextureOptions options_;
};

}  // namespace vl::gfx
