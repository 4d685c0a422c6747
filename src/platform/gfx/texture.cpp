/*
 * Creates GL textures from pictures, from alpha bytes or empty for rendering, and later replaces
 * their pixels or sampling options. The helpers work on whatever texture is bound to unit 0: a
 * public method binds its own, uploads, and lets applyOptions set filter and wrap on that binding,
 * so the bind must come first and a GL context must be current. The channels, alpha-only mark and
 * bottom-up mark kept in the object decide which updates are accepted and by which route. A
 * refused load or update logs a warning and returns a texture without a GL object, or false.
 */
#include "platform/gfx/texture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/gl_handles.h"
#include "platform/os/log.h"

namespace vl::gfx {

namespace {
constexpr const char* kTag = "Texture";

void bindForUpload(GLuint id) {
  // Unit 0 is where the renderer binds per draw; it rebinds before every
  // pass, so borrowing it here is safe.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, id);
}

// Uploads levels 1 and below of the bound texture. The software rasterizer's
// glGenerateMipmap compiles and runs a blit per level (well over 100 ms for a
// 512-pixel pattern the first time); halving on the CPU (image.h) costs about
// a millisecond, and pictures decoded on workers bring their levels along.
void uploadMipLevels(std::span<const Image> levels) {
  for (std::size_t i = 0; i < levels.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levels[i].rgba.data());
}

void uploadMipChain(const Image& image) { uploadMipLevels(mipLevelsBelow(image)); }

// The bytes of `image` a texture of `channels` stores, rows as they are.
std::vector<uint8_t> packedChannels(const Image& image, TextureChannels channels) {
  // Grey is taken from red alone, so the picture must already be grey: (200, 200, 200, 128) is
  // stored as 200, 128 for greyAlpha and as 128 for whiteAlpha.
  const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
  const bool withGrey = channels == TextureChannels::greyAlpha;
  std::vector<uint8_t> out(pixels * (withGrey ? 2 : 1));
  const uint8_t* in = image.rgba.data();
  if (withGrey) {
    for (std::size_t i = 0; i < pixels; ++i) out[2 * i] = in[4 * i], out[2 * i + 1] = in[4 * i + 3];
  } else {
    for (std::size_t i = 0; i < pixels; ++i) out[i] = in[4 * i + 3];
  }
  return out;
}

// Uploads one level of a picture in `channels`, setting the swizzle that
// reads it back as RGBA.
void uploadLevel(GLint level, const Image& image, TextureChannels channels) {
  if (channels == TextureChannels::rgba) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    return;
  }
  const std::vector<uint8_t> bytes = packedChannels(image, channels);
  const bool withGrey = channels == TextureChannels::greyAlpha;
  // By default GL expects rows to start at multiples of 4 bytes. A row of three one-byte pixels
  // would then be read shifted from the second row on. The 4 is put back afterwards for the RGBA
  // uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, level, withGrey ? GL_RG8 : GL_R8, image.width, image.height, 0,
               withGrey ? GL_RG : GL_RED, GL_UNSIGNED_BYTE, bytes.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Shaders read greyAlpha storage as (R, R, R, G) and whiteAlpha storage as (1, 1, 1, R). The
// swizzle belongs to the texture, not to a level, so one call covers all levels.
void setSwizzle(TextureChannels channels) {
  GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  if (channels == TextureChannels::greyAlpha) swizzle[1] = swizzle[2] = GL_RED, swizzle[3] = GL_GREEN;
  if (channels == TextureChannels::whiteAlpha) swizzle[0] = swizzle[1] = swizzle[2] = GL_ONE, swizzle[3] = GL_RED;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
}
}  // namespace

// Stops at the first texel with unequal colours. White needs only the red test, as the grey test
// has matched the other two. Colour counts even where alpha is 0: one (0, 0, 0, 0) texel makes an
// otherwise white picture greyAlpha.
TextureChannels fewestChannels(const Image& image) {
  bool grey = true;
  bool white = true;
  const uint8_t* p = image.rgba.data();
  for (std::size_t i = 0, n = image.rgba.size(); i + 3 < n && grey; i += 4) {
    grey = p[i] == p[i + 1] && p[i] == p[i + 2];
    white = white && p[i] == 255;
  }
  if (!image.isValid() || !grey) return TextureChannels::rgba;
  return white ? TextureChannels::whiteAlpha : TextureChannels::greyAlpha;
}

Texture Texture::load(const Image& image, const TextureOptions& options, std::span<const Image> mipLevels) {
  Texture t;
  if (!image.isValid()) {
    log::warn(kTag, "cannot load an empty picture");
    return t;
  }
  t.id_ = GlTexture::make();
  t.width_ = image.width;
  t.height_ = image.height;
  t.options_ = options;
  bindForUpload(t.id_.id());
  std::vector<Image> made;
  // The span only views the halved pictures; made owns them and has to live until the last level
  // is uploaded.
  if (options.mipmaps && mipLevels.empty()) mipLevels = made = mipLevelsBelow(image);
  // Halving leaves see-through texels black, so a white picture's levels may
  // need their grey too.
  TextureChannels channels = options.channels;
  // The levels must share one internal format or the mipmapped texture is incomplete, so one grey
  // level widens them all. std::min compares enum values, which needs TextureChannels to list the
  // formats with more channels first.
  if (options.mipmaps)
    for (const Image& level : mipLevels)
      if (channels == TextureChannels::whiteAlpha) channels = std::min(channels, fewestChannels(level));
  t.options_.channels = channels;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  uploadLevel(0, image, channels);
  if (channels != TextureChannels::rgba) setSwizzle(channels);
  if (options.mipmaps)
    for (std::size_t i = 0; i < mipLevels.size(); ++i) uploadLevel(GLint(i + 1), mipLevels[i], channels);
  // The levels are already uploaded; generating them here would overwrite them.
  t.applyOptions(/*generateMipmaps=*/false);
  return t;
}

// Stores one byte per pixel, which shaders read as white with that alpha. The alpha-only mark
// makes update and updateRegion refuse the texture.
Texture Texture::loadAlpha(int width, int height, std::span<const uint8_t> alpha,
                           const TextureOptions& options) {
  Texture t;
  if (width <= 0 || height <= 0 || alpha.size() != size_t(width) * size_t(height)) {
    log::warn(kTag, "alpha texture size does not match its bytes");
    return t;
  }
  t.id_ = GlTexture::make();
  t.width_ = width;
  t.height_ = height;
  t.alphaOnly_ = true;
  t.options_ = options;
  bindForUpload(t.id_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
               alpha.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  t.applyOptions();
  return t;
}

Texture Texture::makeRenderable(int width, int height, const TextureOptions& options) {
  Texture t;
  if (width <= 0 || height <= 0) {
    log::warn(kTag, "a render texture needs a size");
    return t;
  }
  t.id_ = GlTexture::make();
  t.width_ = width;
  t.height_ = height;
  t.bottomUp_ = true;
  t.options_ = options;
  t.options_.mipmaps = false;  // nothing regenerates them after each render
  bindForUpload(t.id_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  t.applyOptions();
  return t;
}

void Texture::unload() {
  id_.reset();
  width_ = height_ = 0;
  alphaOnly_ = bottomUp_ = false;
}

bool Texture::update(const Image& image) {
  if (!isValid() || alphaOnly_ || !image.isValid()) {
    log::warn(kTag, "update needs a colour texture and a picture");
    return false;
  }
  if (bottomUp_) {
    // A render texture keeps its size (its framebuffer depends on it).
    if (image.width != width_ || image.height != height_) {
      log::warn(kTag, "a render texture cannot change size through update");
      return false;
    }
    return updateRegion(0, 0, image);
  }
  if (options_.channels != TextureChannels::rgba) {
    // The new picture may not fit the fewer channels: it comes back in those it needs.
    TextureOptions options = options_;
    // The reload makes a new GL texture, so an id taken earlier no longer names this one. Once a
    // picture has needed rgba, later updates take the in-place route below.
    options.channels = fewestChannels(image);
    *this = load(image, options);
    return isValid();
  }
  bindForUpload(id_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (image.width == width_ && image.height == height_) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.rgba.data());
  } else {
    width_ = image.width;
    height_ = image.height;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
  }
  // The smaller levels still hold the previous picture, and after a size change they would no
  // longer fit level 0.
  if (options_.mipmaps) uploadMipChain(image);
  return true;
}

bool Texture::updateRegion(int x, int y, const Image& image) {
  if (!isValid() || alphaOnly_ || options_.channels != TextureChannels::rgba || !image.isValid() || x < 0 || y < 0 ||
      x + image.width > width_ || y + image.height > height_) {
    log::warn(kTag, "region update outside the texture");
    return false;
  }
  bindForUpload(id_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A bottom-up texture keeps its rows as GL wrote them, so the region flips.
  if (bottomUp_) {
    // GL rows count from the bottom here: in a texture 100 high, a region at y = 10 and 20 high
    // starts at GL row 100 - 10 - 20 = 70, and its top row lands on 89. The flip works on a copy,
    // as the picture is the caller's.
    Image flipped = image;
    flipVertically(flipped);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, height_ - y - image.height, image.width, image.height,
                    GL_RGBA, GL_UNSIGNED_BYTE, flipped.rgba.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, image.rgba.data());
  }
  // Only the region's pixels are at hand, not the whole of level 0, so GL rebuilds the levels
  // instead of the CPU halving that update uses.
  if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

void Texture::setOptions(const TextureOptions& options) {
  if (!isValid()) return;
  options_ = options;
  // Keeps the rule of makeRenderable: a render texture has level 0 only.
  if (bottomUp_) options_.mipmaps = false;
  bindForUpload(id_.id());
  applyOptions();
}

// The min filter must be set even without mipmaps: GL's default one reads smaller levels, and a
// texture that lacks them is incomplete and samples as black. Magnifying reads level 0 only, so
// its filter has no mipmap variant.
void Texture::applyOptions(bool generateMipmaps) {
  const bool linear = options_.filter == TextureFilter::linear;
  GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
  if (options_.mipmaps) {
    minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    if (generateMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  }
  const GLint wrap = options_.wrap == TextureWrap::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace vl::gfx
