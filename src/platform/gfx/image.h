#pragma once
// Pictures in main memory: RGBA, 8 bits a channel, and PNG in and out.
//
// Layout
//   `rgba` holds width * height * 4 bytes, rows TOP-DOWN: byte 0 is the
//   top-left pixel, the next row down starts at width * 4. This is how PNG
//   files and textures (texture.h: uv (0,0) is the picture's top-left) see a
//   picture. Game code that thinks in rows from the bottom up (pixel (0,0) at
//   the bottom-left) uses the *BottomUp helpers below and never flips by hand.
//
// Errors
//   A picture that cannot be read or decoded gives an empty Image
//   (isValid() false) and a "[Image] ..." warning; nothing throws.
//   Decoding reads PNG only and refuses pictures larger than kMaxImageSide
//   on a side, so a corrupt header cannot ask for gigabytes.
//
// Costs
//   PNG encoding is slow (a 512 x 512 picture takes tens of milliseconds):
//   keep it off the frame thread or off per-frame paths.
//
// Needs no GL context; safe on any thread.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vl::gfx {

inline constexpr int kMaxImageSide = 8192;

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top-down, see above

  bool isValid() const {
    return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
  }
  // Top-down coordinates: (0, 0) is the top-left pixel. Asserts in range.
  Rgba8 pixel(int x, int y) const;
  void setPixel(int x, int y, Rgba8 color);
};

// A picture of one colour (transparent black by default).
Image makeImage(int width, int height, Rgba8 fill = {});

// Bottom-up view: (0, 0) is the bottom-left pixel.
inline Rgba8 pixelBottomUp(const Image& image, int x, int y) {
  return image.pixel(x, image.height - 1 - y);
}
inline void setPixelBottomUp(Image& image, int x, int y, Rgba8 color) {
  image.setPixel(x, image.height - 1 - y, color);
}
// All pixels with the bottom row first (each row still left to right).
std::vector<uint8_t> rowsBottomUp(const Image& image);
// The inverse: a picture from bottom-up rows of width * height * 4 bytes.
// Gives an empty Image when the byte count does not match.
Image imageFromRowsBottomUp(int width, int height, std::span<const uint8_t> rgba);

void flipVertically(Image& image);
// The mip levels below `image`: level 1 first, each the box-filtered half of
// the one above, down to one pixel. Empty for an invalid picture. Plain CPU
// work (about a millisecond for 512 x 512), so decoders run it on workers.
std::vector<Image> mipLevelsBelow(const Image& image);
// A copy of a rectangle (top-down coordinates), clipped to the picture.
Image cropImage(const Image& image, int x, int y, int width, int height);
// Half the width and height (rounded up), each pixel the alpha-weighted mean
// of the 2 x 2 it covers, so transparent edges do not darken. Repeated until
// neither side exceeds `maxSide` by fitToSide.
Image halveImage(const Image& image);
Image fitToSide(Image image, int maxSide);
// A rectangle of pixels, top-down coordinates.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};
// The bounds of what is drawn (the pixels not fully transparent); empty when
// nothing is.
PixelRect drawnBounds(const Image& image);
// A square picture framed round what is drawn (the pixels not fully
// transparent): their bounds centred, with `margin` of the square's side
// left free at the wider edge, the square's parts beyond the picture
// transparent. A picture with nothing drawn comes back as it is.
Image frameToContent(const Image& image, float margin);

// PNG, and JPEG (pictures embedded in models) through stb_image. Any PNG
// colour type or bit depth becomes RGBA8. `what` names the source in logs.
Image decodeImage(std::span<const uint8_t> bytes, std::string_view what = "picture");

// Pictures stored cropped: one that leaves most of its canvas clear can be
// stored as the rectangle it draws, with its canvas's size and the
// rectangle's place on it in the file (tools/common/draw_png.h writes them).
// decodeImage and loadImage give such a picture's whole canvas, the rest
// clear; the placed forms give only the stored rectangle and where it sits.
// A file whose canvas does not hold its rectangle gives an empty picture
// and a warning.
struct PlacedImage {
  Image pixels;
  int canvasWidth = 0, canvasHeight = 0;  // the pixels' own size when stored whole
  int x = 0, y = 0;                       // the pixels' top-left on the canvas
  bool cropped() const { return pixels.isValid() && (pixels.width < canvasWidth || pixels.height < canvasHeight); }
};
PlacedImage decodePlacedImage(std::span<const uint8_t> bytes, std::string_view what = "picture");

// fitToSide(decodeImage(bytes), maxSide), the same pixels, decoded and
// halved a strip of rows at a time: the whole picture is never in memory.
Image decodeImageFitting(std::span<const uint8_t> bytes, int maxSide, std::string_view what = "picture");

// Compression 0 (fastest, biggest) to 9 (smallest, slowest). The default is
// the usual zlib trade-off; screenshots and saved designs are fine with it.
struct PngOptions {
  int compressionLevel = 6;
};
// Empty result when the picture is invalid or encoding failed (logged).
std::vector<uint8_t> encodePng(const Image& image, const PngOptions& options = {});
// Rows top-down or, as GL reads a framebuffer back, bottom row first.
enum class RowOrder { topDown, bottomUp };
// The same bytes from rows where they lie (width * height * 4 bytes), with
// no turned-over copy of the picture made on the way.
std::vector<uint8_t> encodePngRows(std::span<const uint8_t> rows, int width, int height, RowOrder order,
                                   const PngOptions& options = {});

// Files. loadImage gives an empty Image for a missing or broken file;
// savePng returns false (and logs) when it cannot write.
Image loadImage(const std::string& path);
PlacedImage loadPlacedImage(const std::string& path);
bool savePng(const Image& image, const std::string& path, const PngOptions& options = {});
// The same file from rows where they lie, width * height * 4 bytes, rows
// top-down or, as GL reads a framebuffer back, bottom row first: encoded
// row by row straight into the file, so neither a turned-over copy of the
// picture nor the encoded bytes are held in memory. Writes the bytes savePng
// writes for the same picture; false (logged) for a size that does not
// match, a failed encode or write, which leaves no file behind.
bool savePngRows(std::span<const uint8_t> rows, int width, int height, RowOrder order, const std::string& path,
                 const PngOptions& options = {});

// Whole files as bytes, through the one resource reader
// (platform/core/resource_reader.h); empty when missing or unreadable (no
// log: callers say what they were after).
std::vector<uint8_t> readFileBytes(const std::string& path);
bool writeFileBytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace vl::gfx
