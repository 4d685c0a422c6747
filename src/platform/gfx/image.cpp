#include "platform/gfx/image.h"

#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/core/resource_reader.h"
#include "platform/os/log.h"

namespace vl::gfx {

namespace {
constexpr const char* kTag = "Image";

bool isPng(std::span<const uint8_t> bytes) {
  static constexpr uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), sig, 8) == 0;
}

// A picture stored as the rectangle it draws carries a "caNV" chunk before
// its pixels: its canvas's width and height and the rectangle's left and top
// on it, four big-endian 32-bit numbers (tools/common/draw_png.h writes it).
constexpr uint8_t kCanvasChunk[4] = {'c', 'a', 'N', 'V'};

uint32_t bigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Where the stored rectangle sits; the picture's own size at (0, 0) without
// a canvas chunk. False (logged) for a chunk that is not 16 bytes or a
// rectangle that does not fit on its canvas.
bool readPlacement(spng_ctx* ctx, const spng_ihdr& ihdr, std::string_view what, PlacedImage& placed) {
  placed.canvasWidth = int(ihdr.width);
  placed.canvasHeight = int(ihdr.height);
  uint32_t count = 0;
  if (spng_get_unknown_chunks(ctx, nullptr, &count) != 0 || count == 0) return true;
  std::vector<spng_unknown_chunk> chunks(count);
  if (spng_get_unknown_chunks(ctx, chunks.data(), &count) != 0) return true;
  for (const spng_unknown_chunk& c : chunks) {
    if (std::memcmp(c.type, kCanvasChunk, 4) != 0) continue;
    const auto* d = static_cast<const uint8_t*>(c.data);
    const uint64_t w = c.length == 16 ? bigEndian(d) : 0, h = c.length == 16 ? bigEndian(d + 4) : 0;
    const uint64_t x = c.length == 16 ? bigEndian(d + 8) : 0, y = c.length == 16 ? bigEndian(d + 12) : 0;
    if (w == 0 || h == 0 || w > uint64_t(kMaxImageSide) || h > uint64_t(kMaxImageSide) || x + ihdr.width > w ||
        y + ihdr.height > h) {
      log::warn(kTag, std::string("cannot decode ") + std::string(what) + ": its canvas chunk does not hold it");
      return false;
    }
    placed = {{}, int(w), int(h), int(x), int(y)};
    return true;
  }
  return true;
}

// Where decoded rows go: `at(row)` gives the place of a row's RGBA pixels,
// `done(row)` follows once they are there.
struct RowSink {
  std::function<uint8_t*(size_t)> at;
  std::function<void(size_t)> done = [](size_t) {};
};

// Decodes row by row into the sink's places, with no whole picture held on
// the way (but for interlaced pictures, whose passes come out of order).
// Palette pictures (all of the game's generated art) come out of spng as one
// index per pixel and go through a 256-entry colour table here: about half
// the time of spng's own per-pixel expansion to RGBA, with the same result
// (alpha from tRNS where it has an entry, else opaque).
int decodeRows(spng_ctx* ctx, const spng_ihdr& ihdr, const RowSink& sink) {
  const bool indexed = ihdr.color_type == SPNG_COLOR_TYPE_INDEXED && ihdr.bit_depth == 8;
  const size_t width = ihdr.width;
  if (ihdr.interlace_method != 0) {
    size_t size = 0;
    int err = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    if (err) return err;
    std::vector<uint8_t> all(size);
    if ((err = spng_decode_image(ctx, all.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))) return err;
    for (size_t row = 0; row < ihdr.height; ++row) {
      std::memcpy(sink.at(row), &all[row * width * 4], width * 4);
      sink.done(row);
    }
    return 0;
  }
  int err = spng_decode_image(ctx, nullptr, 0, indexed ? SPNG_FMT_PNG : SPNG_FMT_RGBA8,
                              SPNG_DECODE_PROGRESSIVE | (indexed ? 0 : SPNG_DECODE_TRNS));
  if (err) return err;
  uint8_t table[256][4] = {};
  bool known[256] = {};
  if (indexed) {
    spng_plte plte{};
    if ((err = spng_get_plte(ctx, &plte))) return err;
    spng_trns trns{};
    const uint32_t alphas = spng_get_trns(ctx, &trns) == 0 ? trns.n_type3_entries : 0;
    for (uint32_t i = 0; i < plte.n_entries && i < 256; ++i) {
      table[i][0] = plte.entries[i].red;
      table[i][1] = plte.entries[i].green;
      table[i][2] = plte.entries[i].blue;
      table[i][3] = i < alphas ? trns.type3_alpha[i] : 255;
      known[i] = true;
    }
  }
  std::vector<uint8_t> indices(indexed ? width : 0);
  bool bad = false;
  for (size_t row = 0; row < ihdr.height; ++row) {
    uint8_t* out = sink.at(row);
    err = indexed ? spng_decode_row(ctx, indices.data(), width) : spng_decode_row(ctx, out, width * 4);
    if (err && err != SPNG_EOI) return err;
    for (size_t i = 0; i < indices.size(); ++i, out += 4) {
      const uint8_t k = indices[i];
      bad |= !known[k];
      std::memcpy(out, table[k], 4);
    }
    if (err == SPNG_EOI && row + 1 < ihdr.height) return SPNG_EOI;
    sink.done(row);
  }
  return bad ? SPNG_EPLTE_IDX : 0;
}

// How a decode lays its rows out: the stored rectangle alone, on its whole
// canvas, or its canvas halved until no side is over `maxSide`.
struct DecodeAs {
  bool onCanvas = false;
  int maxSide = 0;  // none
};

// Rows straight into `image` from its pixel (x, y) on.
RowSink intoImage(Image& image, int x, int y) {
  const size_t stride = size_t(image.width) * 4;
  uint8_t* first = image.rgba.data() + size_t(y) * stride + size_t(x) * 4;
  return {[first, stride](size_t row) { return first + row * stride; }};
}

// Rows a strip of 2^halvings at a time, each strip halved that often into its
// row of `out`: halving lines up with the strips, so `out` is the picture
// halved whole, from a strip's worth of rows.
RowSink halvingInto(Image& out, int width, int height, int halvings) {
  const int rows = 1 << halvings;
  auto strip = std::make_shared<Image>(makeImage(width, rows));
  return {[strip](size_t row) { return strip->rgba.data() + (row % size_t(strip->height)) * size_t(strip->width) * 4; },
          [strip, &out, height, rows, halvings](size_t row) {
            const bool last = int(row) + 1 == height;
            if (!last && int(row + 1) % rows != 0) return;
            Image part = *strip;
            if (last && int(row + 1) % rows != 0) {
              part.height = int(row + 1) % rows;
              part.rgba.resize(size_t(part.width) * size_t(part.height) * 4);
            }
            for (int i = 0; i < halvings; ++i) part = halveImage(part);
            std::memcpy(out.rgba.data() + size_t(row / size_t(rows)) * size_t(out.width) * 4, part.rgba.data(),
                        size_t(out.width) * 4);
          }};
}

PlacedImage decodeWithSpng(std::span<const uint8_t> bytes, std::string_view what, DecodeAs as) {
  spng_ctx* ctx = spng_ctx_new(0);
  if (!ctx) return {};
  PlacedImage placed;
  spng_set_image_limits(ctx, kMaxImageSide, kMaxImageSide);
  spng_set_chunk_limits(ctx, 64u << 20, 64u << 20);
  spng_set_option(ctx, SPNG_KEEP_UNKNOWN_CHUNKS, 1);
  int err = spng_set_png_buffer(ctx, bytes.data(), bytes.size());
  spng_ihdr ihdr{};
  if (!err) err = spng_get_ihdr(ctx, &ihdr);
  if (!err && !readPlacement(ctx, ihdr, what, placed)) {
    spng_ctx_free(ctx);
    return {};
  }
  const int w = int(ihdr.width), h = int(ihdr.height);
  const bool cropped = placed.canvasWidth != w || placed.canvasHeight != h;
  const bool whole = as.onCanvas && cropped;
  int halvings = 0;
  for (int side = whole ? std::max(placed.canvasWidth, placed.canvasHeight) : std::max(w, h);
       as.maxSide > 0 && side > as.maxSide; side = (side + 1) / 2)
    ++halvings;
  Image& image = placed.pixels;
  if (!err && halvings > 0 && !whole) {
    image = makeImage((w + (1 << halvings) - 1) >> halvings, (h + (1 << halvings) - 1) >> halvings);
    err = decodeRows(ctx, ihdr, halvingInto(image, w, h, halvings));
    placed.canvasWidth = image.width, placed.canvasHeight = image.height;
  } else if (!err) {
    image = makeImage(whole ? placed.canvasWidth : w, whole ? placed.canvasHeight : h);  // the canvas's rest clear
    err = decodeRows(ctx, ihdr, intoImage(image, whole ? placed.x : 0, whole ? placed.y : 0));
    if (whole) placed.x = placed.y = 0;
  }
  spng_ctx_free(ctx);
  if (err) {
    log::warn(kTag, std::string("cannot decode ") + std::string(what) + ": " + spng_strerror(err));
    return {};
  }
  // A cropped picture to halve: its whole canvas first (the game halves only
  // pictures it wrote itself, which are stored whole).
  if (halvings > 0 && whole) {
    image = fitToSide(std::move(image), as.maxSide);
    placed.canvasWidth = image.width, placed.canvasHeight = image.height;
  }
  return placed;
}

}  // namespace

Rgba8 Image::pixel(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width && y < height && "pixel outside the picture");
  // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. Widening to size_t
  // first keeps the product out of int range limits.
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Rgba8 c) {
  assert(x >= 0 && y >= 0 && x < width && y < height && "pixel outside the picture");
  uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

Image makeImage(int width, int height, Rgba8 fill) {
  if (width <= 0 || height <= 0) return {};
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(size_t(width) * size_t(height) * 4);  // zeroed: transparent black
  if (fill.r == 0 && fill.g == 0 && fill.b == 0 && fill.a == 0) return image;
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = fill.r;
    image.rgba[i + 1] = fill.g;
    image.rgba[i + 2] = fill.b;
    image.rgba[i + 3] = fill.a;
  }
  return image;
}

// Row y lands at height - 1 - y: with 3 rows, row 0 goes to 2, row 1 stays and row 2 goes to 0.
std::vector<uint8_t> rowsBottomUp(const Image& image) {
  if (!image.isValid()) return {};
  const size_t row = size_t(image.width) * 4;
  std::vector<uint8_t> out(image.rgba.size());
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(&out[size_t(image.height - 1 - y) * row], &image.rgba[size_t(y) * row], row);
  }
  return out;
}

Image imageFromRowsBottomUp(int width, int height, std::span<const uint8_t> rgba) {
  // The byte count must match before the flip, which addresses rows by width and height.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return {};
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(rgba.begin(), rgba.end());
  flipVertically(image);
  return image;
}

void flipVertically(Image& image) {
  if (!image.isValid()) return;
  const size_t row = size_t(image.width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows pairwise towards the middle. With 5 rows it swaps 0 and 4, then 1 and 3, and leaves
  // row 2 alone.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = &image.rgba[size_t(top) * row];
    uint8_t* b = &image.rgba[size_t(bottom) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

Image halveImage(const Image& image) {
  if (!image.isValid()) return {};
  const int w = (image.width + 1) / 2, h = (image.height + 1) / 2;
  Image out = makeImage(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned alpha = 0;
      int count = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int sx = 2 * x + dx, sy = 2 * y + dy;
          if (sx >= image.width || sy >= image.height) continue;
          const uint8_t* p = &image.rgba[(size_t(sy) * size_t(image.width) + size_t(sx)) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += unsigned(p[c]) * p[3];
          alpha += p[3];
          ++count;
        }
      }
      uint8_t* q = &out.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      for (int c = 0; c < 3; ++c) q[c] = alpha ? uint8_t((sum[c] + alpha / 2) / alpha) : 0;
      q[3] = uint8_t((alpha + unsigned(count) / 2) / unsigned(count));
    }
  }
  return out;
}

Image fitToSide(Image image, int maxSide) {
  while (maxSide > 0 && image.isValid() && std::max(image.width, image.height) > maxSide) image = halveImage(image);
  return image;
}

Image cropImage(const Image& image, int x, int y, int width, int height) {
  if (!image.isValid()) return {};
  // Both edges are clamped, not the size: x = -5 and width = 20 on a picture 100 wide gives x0 = 0
  // and x1 = 15, so 15 columns. A rectangle wholly outside collapses to zero width or height and
  // returns an empty Image.
  const int x0 = std::clamp(x, 0, image.width), y0 = std::clamp(y, 0, image.height);
  const int x1 = std::clamp(x + width, 0, image.width);
  const int y1 = std::clamp(y + height, 0, image.height);
  if (x1 <= x0 || y1 <= y0) return {};
  Image out = makeImage(x1 - x0, y1 - y0);
  for (int row = y0; row < y1; ++row) {
    std::memcpy(&out.rgba[size_t(row - y0) * size_t(out.width) * 4],
                &image.rgba[(size_t(row) * size_t(image.width) + size_t(x0)) * 4],
                size_t(out.width) * 4);
  }
  return out;
}

PixelRect drawnBounds(const Image& image) {
  if (!image.isValid()) return {};
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = &image.rgba[size_t(y) * size_t(image.width) * 4];
    for (int x = 0; x < image.width; ++x) {
      if (row[size_t(x) * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image frameToContent(const Image& image, float margin) {
  if (!image.isValid()) return {};
  const PixelRect drawn = drawnBounds(image);
  if (drawn.empty()) return image;
  const int x0 = drawn.x, y0 = drawn.y, x1 = drawn.x + drawn.width - 1, y1 = drawn.y + drawn.height - 1;
  const int wide = std::max(x1 - x0 + 1, y1 - y0 + 1);
  const int side = std::max(1, int(std::lround(float(wide) / (1.0f - std::clamp(margin, 0.0f, 0.9f)))));
  // The square's top-left in the picture's coordinates (may lie outside it).
  const int left = (x0 + x1 + 1 - side) / 2, top = (y0 + y1 + 1 - side) / 2;
  Image out = makeImage(side, side);
  const int fromX = std::max(left, 0), toX = std::min(left + side, image.width);
  for (int y = std::max(top, 0); y < std::min(top + side, image.height); ++y) {
    std::memcpy(&out.rgba[(size_t(y - top) * size_t(side) + size_t(fromX - left)) * 4],
                &image.rgba[(size_t(y) * size_t(image.width) + size_t(fromX)) * 4], size_t(toX - fromX) * 4);
  }
  return out;
}

Image decodeImage(std::span<const uint8_t> bytes, std::string_view what) {
  if (bytes.empty()) {
    log::warn(kTag, std::string("cannot decode ") + std::string(what) + ": no bytes");
    return {};
  }
  // Only PNG: the game writes and ships nothing else, and other formats'
  // decoders fill a whole picture of the size their header names from a few
  // bytes (a 29-byte run-length picture asked for 39 million pixels).
  if (!isPng(bytes)) {
    log::warn(kTag, std::string("cannot decode ") + std::string(what) + ": not a PNG picture");
    return {};
  }
  return decodeWithSpng(bytes, what, {.onCanvas = true}).pixels;
}

Image decodeImageFitting(std::span<const uint8_t> bytes, int maxSide, std::string_view what) {
  if (bytes.empty() || !isPng(bytes)) return decodeImage(bytes, what);  // logs why
  return decodeWithSpng(bytes, what, {.onCanvas = true, .maxSide = maxSide}).pixels;
}

PlacedImage decodePlacedImage(std::span<const uint8_t> bytes, std::string_view what) {
  if (bytes.empty() || !isPng(bytes)) return {decodeImage(bytes, what)};  // logs why
  return decodeWithSpng(bytes, what, {});
}

namespace {

// An encoder of RGBA rows of `width` x `height` with the options' level and
// filter choice; the caller sets where the bytes go. Null when spng refuses.
spng_ctx* pngEncoder(int width, int height, const PngOptions& options) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  if (!ctx) return nullptr;
  spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, std::clamp(options.compressionLevel, 0, 9));
  if (options.compressionLevel <= 1) {
    // At the fastest levels the adaptive filter search costs more than it saves.
    spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
  }
  spng_ihdr ihdr{};
  ihdr.width = uint32_t(width);
  ihdr.height = uint32_t(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (spng_set_ihdr(ctx, &ihdr)) {
    spng_ctx_free(ctx);
    return nullptr;
  }
  return ctx;
}

}  // namespace

namespace {

// Feeds the rows to a progressive encoder, top row first.
int encodeRows(spng_ctx* ctx, std::span<const uint8_t> rows, int width, int height, RowOrder order) {
  int err = spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  const size_t stride = size_t(width) * 4;
  for (int y = 0; !err && y < height; ++y) {
    const size_t row = order == RowOrder::topDown ? size_t(y) : size_t(height - 1 - y);
    err = spng_encode_row(ctx, rows.data() + row * stride, stride);
  }
  // The last row answers SPNG_EOI: the picture is complete.
  return err == SPNG_EOI ? 0 : err;
}

bool areRows(std::span<const uint8_t> rows, int width, int height) {
  return width > 0 && height > 0 && rows.size() == size_t(width) * size_t(height) * 4;
}

}  // namespace

std::vector<uint8_t> encodePng(const Image& image, const PngOptions& options) {
  if (!image.isValid()) {
    log::warn(kTag, "cannot encode an empty picture");
    return {};
  }
  return encodePngRows(image.rgba, image.width, image.height, RowOrder::topDown, options);
}

std::vector<uint8_t> encodePngRows(std::span<const uint8_t> rows, int width, int height, RowOrder order,
                                   const PngOptions& options) {
  if (!areRows(rows, width, height)) {
    log::warn(kTag, "cannot encode rows that are not a picture");
    return {};
  }
  spng_ctx* ctx = pngEncoder(width, height, options);
  if (!ctx) return {};
  int err = spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  if (!err) err = encodeRows(ctx, rows, width, height, order);
  std::vector<uint8_t> out;
  if (!err) {
    size_t len = 0;
    void* png = spng_get_png_buffer(ctx, &len, &err);
    if (png) {
      out.assign(static_cast<uint8_t*>(png), static_cast<uint8_t*>(png) + len);
      std::free(png);
    }
  }
  spng_ctx_free(ctx);
  if (err || out.empty()) {
    log::warn(kTag, std::string("PNG encoding failed: ") + spng_strerror(err));
    return {};
  }
  return out;
}

bool savePngRows(std::span<const uint8_t> rows, int width, int height, RowOrder order, const std::string& path,
                 const PngOptions& options) {
  if (!areRows(rows, width, height)) {
    log::warn(kTag, "cannot encode " + path + ": the rows are not a picture");
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    log::warn(kTag, "cannot write " + path);
    return false;
  }
  int err = SPNG_EINTERNAL;
  if (spng_ctx* ctx = pngEncoder(width, height, options)) {
    err = spng_set_png_file(ctx, file);
    if (!err) err = encodeRows(ctx, rows, width, height, order);
    spng_ctx_free(ctx);
  }
  const bool wrote = std::fclose(file) == 0;
  if (err || !wrote) {
    log::warn(kTag, "cannot write " + path + (err ? std::string(": ") + spng_strerror(err) : std::string()));
    std::remove(path.c_str());
    return false;
  }
  return true;
}

std::vector<uint8_t> readFileBytes(const std::string& path) { return readResourceFile(path); }

bool writeFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

Image loadImage(const std::string& path) {
  std::vector<uint8_t> bytes = readFileBytes(path);
  // An empty file is reported the same way as a missing one, since readFileBytes returns no bytes
  // for either.
  if (bytes.empty()) {
    log::warn(kTag, "cannot read " + path);
    return {};
  }
  return decodeImage(bytes, path);
}

PlacedImage loadPlacedImage(const std::string& path) {
  std::vector<uint8_t> bytes = readFileBytes(path);
  if (bytes.empty()) {
    log::warn(kTag, "cannot read " + path);
    return {};
  }
  return decodePlacedImage(bytes, path);
}

bool savePng(const Image& image, const std::string& path, const PngOptions& options) {
  if (!image.isValid()) {
    log::warn(kTag, "cannot encode an empty picture");
    return false;
  }
  return savePngRows(image.rgba, image.width, image.height, RowOrder::topDown, path, options);
}

std::vector<Image> mipLevelsBelow(const Image& image) {
  std::vector<Image> levels;
  if (!image.isValid()) return levels;
  const Image* above = &image;
  // Each level reads the one pushed before it: room for all of them up front
  // keeps that reference valid.
  int side = std::max(image.width, image.height), count = 0;
  while (side > 1) side /= 2, ++count;
  levels.reserve(std::size_t(count));
  while (above->width > 1 || above->height > 1) {
    const int w = above->width, h = above->height;
    Image below = makeImage(std::max(1, w / 2), std::max(1, h / 2));
    const auto at = [&](int x, int y, int c) {
      return unsigned(above->rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)]);
    };
    for (int y = 0; y < below.height; ++y) {
      const int y0 = std::min(h - 1, 2 * y), y1 = std::min(h - 1, 2 * y + 1);
      for (int x = 0; x < below.width; ++x) {
        const int x0 = std::min(w - 1, 2 * x), x1 = std::min(w - 1, 2 * x + 1);
        for (int c = 0; c < 4; ++c)
          below.rgba[(std::size_t(y) * std::size_t(below.width) + std::size_t(x)) * 4 + std::size_t(c)] =
              uint8_t((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
      }
    }
    levels.push_back(std::move(below));
    above = &levels.back();
  }
  return levels;
}

}  // namespace vl::gfx
