#include <spng.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/image.h"
#include "platform/os/log.h"
#include "platform/support/placed_png.h"

namespace vl::gfx {
namespace {

// Each channel follows x and y differently, so swapped channels or axes would show up. At 37 x 21
// the largest values are 252, 220, 168 and 255, so nothing wraps around in a byte.
Image gradient(int w, int h) {
  Image img = makeImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, {uint8_t(x * 7), uint8_t(y * 11), uint8_t((x + y) * 3), uint8_t(255 - x)});
  return img;
}

TEST(GfxImage, PngRoundTripKeepsEveryPixelAtEveryCompressionLevel) {
  const Image original = gradient(37, 21);  // odd sizes catch row-stride slips
  for (int level : {0, 1, 6, 9}) {
    const std::vector<uint8_t> png = encodePng(original, {level});
    ASSERT_FALSE(png.empty()) << "level " << level;
    const Image back = decodeImage(png);
    ASSERT_TRUE(back.isValid());
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 21);
    EXPECT_EQ(back.rgba, original.rgba) << "level " << level;
  }
}

TEST(GfxImage, FileRoundTripAndRgbPngGetsOpaqueAlpha) {
  const std::string path = ::testing::TempDir() + "gfx_image_test.png";
  const Image original = gradient(8, 5);
  ASSERT_TRUE(savePng(original, path));
  EXPECT_EQ(loadImage(path).rgba, original.rgba);

  // A PNG without alpha, as paint programs write them, must read as opaque.
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  // This has to be set before encoding, so that libspng collects the file in memory and can hand
  // it over below.
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = 2;
  ihdr.height = 1;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  spng_set_ihdr(ctx, &ihdr);
  const uint8_t rgb[6] = {10, 20, 30, 200, 100, 50};
  // SPNG_FMT_PNG says the bytes already have the layout given in the header: two pixels of three
  // bytes. SPNG_ENCODE_FINALIZE also writes the end of the file.
  ASSERT_EQ(spng_encode_image(ctx, rgb, sizeof rgb, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
  size_t len = 0;
  int err = 0;
  // Taking the buffer passes its ownership to the caller. It therefore survives spng_ctx_free and
  // must be released with std::free, but only after the decode has read it.
  auto* bytes = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &len, &err));
  spng_ctx_free(ctx);
  const Image decoded = decodeImage(std::span<const uint8_t>(bytes, len));
  std::free(bytes);
  ASSERT_TRUE(decoded.isValid());
  EXPECT_EQ(decoded.pixel(0, 0), (Rgba8{10, 20, 30, 255}));
  EXPECT_EQ(decoded.pixel(1, 0), (Rgba8{200, 100, 50, 255}));
}

// Each level halves the one above (odd sides round down, never below one
// pixel) and each pixel is the rounded mean of the 2 x 2 block above it.
// Rows encoded where they lie, into memory or straight into a file, either
// way up, are the bytes of the same picture encoded whole; rows that are not the picture's size and a
// file that cannot be made write nothing and say so.
TEST(GfxImage, RowsSavedInPlaceAreTheWholePicturesBytes) {
  const std::string path = ::testing::TempDir() + "gfx_image_rows_test.png";
  const Image picture = gradient(37, 21);
  const std::vector<uint8_t> bottomUp = rowsBottomUp(picture);
  struct Case {
    const std::vector<uint8_t>* rows;
    RowOrder order;
    int level;
  };
  for (const Case& c : {Case{&picture.rgba, RowOrder::topDown, 6}, Case{&bottomUp, RowOrder::bottomUp, 6},
                        Case{&bottomUp, RowOrder::bottomUp, 1}, Case{&picture.rgba, RowOrder::topDown, 0}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.order == RowOrder::bottomUp ? ", bottom up" : ", top down"));
    const std::vector<uint8_t> whole = encodePng(picture, {c.level});
    EXPECT_EQ(encodePngRows(*c.rows, 37, 21, c.order, {c.level}), whole);
    ASSERT_TRUE(savePngRows(*c.rows, 37, 21, c.order, path, {c.level}));
    EXPECT_EQ(readFileBytes(path), whole);
  }

  std::remove(path.c_str());
  log::clearRecent();
  EXPECT_FALSE(savePngRows(std::span(picture.rgba).first(100), 37, 21, RowOrder::topDown, path));
  EXPECT_TRUE(readFileBytes(path).empty());
  EXPECT_TRUE(encodePngRows(std::span(picture.rgba).first(100), 37, 21, RowOrder::topDown).empty());
  EXPECT_TRUE(log::contains("[Image] cannot encode"));
  log::clearRecent();
  EXPECT_FALSE(savePngRows(picture.rgba, 37, 21, RowOrder::topDown, ::testing::TempDir() + "no/such/folder/x.png"));
  EXPECT_TRUE(log::contains("[Image] cannot write"));
}

TEST(GfxImage, MipLevelsHalveDownToOnePixel) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {{8, 8, {{4, 4}, {2, 2}, {1, 1}}},
                        {5, 3, {{2, 1}, {1, 1}}},
                        {1, 4, {{1, 2}, {1, 1}}},
                        {1, 1, {}}};
  for (const Case& c : cases) {
    const Image src = gradient(c.w, c.h);
    const std::vector<Image> levels = mipLevelsBelow(src);
    ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.sizes[i].first);
      EXPECT_EQ(levels[i].height, c.sizes[i].second);
      EXPECT_TRUE(levels[i].isValid());
    }
  }
  const Image src = gradient(4, 2);
  const Image one = mipLevelsBelow(src).front();
  for (int x = 0; x < 2; ++x) {
    const Rgba8 a = src.pixel(2 * x, 0), b = src.pixel(2 * x + 1, 0), c = src.pixel(2 * x, 1), d = src.pixel(2 * x + 1, 1);
    const auto mean = [](int p, int q, int r, int s) { return uint8_t((p + q + r + s + 2) / 4); };
    EXPECT_EQ(one.pixel(x, 0), (Rgba8{mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g), mean(a.b, b.b, c.b, d.b),
                                      mean(a.a, b.a, c.a, d.a)}));
  }
  EXPECT_TRUE(mipLevelsBelow(Image{}).empty());
}

TEST(GfxImage, BottomUpHelpersMirrorTheRows) {
  Image img = makeImage(3, 2, {0, 0, 0, 255});
  img.setPixel(0, 1, {255, 0, 0, 255});  // top-down (0, 1) is the bottom-left
  EXPECT_EQ(pixelBottomUp(img, 0, 0), (Rgba8{255, 0, 0, 255}));
  const std::vector<uint8_t> rows = rowsBottomUp(img);
  EXPECT_EQ(rows[0], 255);  // first bytes are the bottom row
  EXPECT_EQ(imageFromRowsBottomUp(3, 2, rows).rgba, img.rgba);
  // Three rows of three pixels need 36 bytes, and rows holds 24.
  EXPECT_FALSE(imageFromRowsBottomUp(3, 3, rows).isValid());

  // In a picture two rows high, bottom-up row 1 is top-down row 2 - 1 - 1 = 0.
  setPixelBottomUp(img, 2, 1, {0, 255, 0, 255});
  EXPECT_EQ(img.pixel(2, 0), (Rgba8{0, 255, 0, 255}));

  // Starting at (1, 1) in a 3 x 2 picture leaves 3 - 1 = 2 columns and 2 - 1 = 1 row of the 10 x
  // 10 asked for.
  const Image crop = cropImage(img, 1, 1, 10, 10);  // clipped to the picture
  EXPECT_EQ(crop.width, 2);
  EXPECT_EQ(crop.height, 1);
  EXPECT_FALSE(cropImage(img, 5, 5, 2, 2).isValid());
}

TEST(GfxImage, FrameToContentCentresWhatIsDrawnInASquare) {
  // A 100 x 60 picture, transparent but for one opaque rectangle.
  struct Case {
    int x, y, w, h;  // the drawn rectangle, top-down
    float margin;
    int side;        // of the framed square
    int drawnX, drawnY;  // where the rectangle's top-left lands in it
  };
  const Case cases[] = {
      {60, 40, 20, 10, 0.0f, 20, 0, 5},     // low and right: wider than high, centred down
      {10, 5, 10, 40, 0.2f, 50, 20, 5},     // tall: a fifth of the side free, split both ways
      {90, 50, 10, 10, 0.5f, 20, 5, 5},     // at the corner: the square reaches past the picture
      {0, 0, 100, 60, 0.0f, 100, 0, 20},    // all of it: the square is wider than the picture
  };
  for (const Case& c : cases) {
    Image img = makeImage(100, 60);
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) img.setPixel(x, y, {200, 100, 50, 255});
    const Image framed = frameToContent(img, c.margin);
    ASSERT_EQ(framed.width, c.side) << c.x << "," << c.y;
    ASSERT_EQ(framed.height, c.side);
    EXPECT_EQ(framed.pixel(c.drawnX, c.drawnY), (Rgba8{200, 100, 50, 255})) << c.x << "," << c.y;
    EXPECT_EQ(framed.pixel(c.drawnX + c.w - 1, c.drawnY + c.h - 1), (Rgba8{200, 100, 50, 255}));
    if (c.drawnX > 0) {
      EXPECT_EQ(framed.pixel(c.drawnX - 1, c.drawnY).a, 0);
    }
    if (c.drawnY > 0) {
      EXPECT_EQ(framed.pixel(c.drawnX, c.drawnY - 1).a, 0);
    }
    if (c.drawnX + c.w < c.side) {
      EXPECT_EQ(framed.pixel(c.drawnX + c.w, c.drawnY).a, 0);
    }
  }
  // Nothing drawn: the picture as it was.
  const Image clear = makeImage(8, 4);
  EXPECT_EQ(frameToContent(clear, 0.1f).width, 8);
  EXPECT_FALSE(frameToContent(Image{}, 0.1f).isValid());
}

TEST(GfxImage, BrokenInputGivesEmptyPictureAndTaggedLog) {
  const std::vector<uint8_t> valid = encodePng(gradient(4, 4));
  const std::vector<uint8_t> truncated(valid.begin(), valid.begin() + long(valid.size() / 2));
  const std::vector<uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<uint8_t> hugeHeader = valid;
  hugeHeader[16] = 0x7f;  // IHDR width far beyond any picture we accept
  // Not a PNG: a run-length grey picture whose header asks for 6326 x 6168
  // pixels from 29 bytes (the fuzzer's slowest input).
  const std::vector<uint8_t> runLength = {0x07, 0x00, 0x0b, 0x08, 0x83, 0x00, 0xc2, 0x00, 0x04, 0x03,
                                          0x0d, 0xa8, 0xb6, 0x18, 0x18, 0x18, 0x18, 0x21, 0x18, 0x58,
                                          0x02, 0x00, 0x00, 0x00, 0x05, 0xfa, 0x23, 0x2f, 0x18};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c : {Case{"empty", {}}, Case{"truncated", truncated}, Case{"garbage", garbage},
                        Case{"huge", hugeHeader}, Case{"not a PNG", runLength}}) {
    log::clearRecent();
    EXPECT_FALSE(decodeImage(c.bytes, c.name).isValid()) << c.name;
    EXPECT_TRUE(log::contains("[Image]")) << c.name;
  }
  log::clearRecent();
  EXPECT_FALSE(loadImage("/nonexistent/picture.png").isValid());
  EXPECT_TRUE(log::contains("[Image] cannot read /nonexistent/picture.png"));
  EXPECT_TRUE(encodePng(Image{}).empty());
  EXPECT_FALSE(savePng(gradient(2, 2), "/nonexistent/dir/out.png"));
}

// A picture stored as the rectangle it draws decodes, placed, to just that
// rectangle and where it sits, and whole to its canvas with the rest clear;
// one without a canvas chunk is its own canvas. Read through either the
// palette (the generated art) or RGBA rows.
TEST(GfxImage, CroppedPicturesComeBackOnTheirCanvas) {
  const Image kept = gradient(7, 3);
  for (bool palette : {true, false}) {
    const Image got = decodeImage(test::placedPng(kept, test::canvasChunk(12, 9, 4, 5), palette));
    ASSERT_EQ(got.width, 12) << palette;
    ASSERT_EQ(got.height, 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool inside = x >= 4 && x < 11 && y >= 5 && y < 8;
        EXPECT_EQ(got.pixel(x, y), inside ? kept.pixel(x - 4, y - 5) : Rgba8{}) << x << "," << y << " " << palette;
      }
    const PlacedImage placed = decodePlacedImage(test::placedPng(kept, test::canvasChunk(12, 9, 4, 5), palette));
    EXPECT_TRUE(placed.cropped());
    EXPECT_EQ(placed.pixels.rgba, kept.rgba);
    EXPECT_EQ((std::array{placed.canvasWidth, placed.canvasHeight, placed.x, placed.y}), (std::array{12, 9, 4, 5}));
    const PlacedImage plain = decodePlacedImage(test::placedPng(kept, {}, palette));
    EXPECT_FALSE(plain.cropped());
    EXPECT_EQ((std::array{plain.canvasWidth, plain.canvasHeight, plain.x, plain.y}), (std::array{7, 3, 0, 0}));
    EXPECT_EQ(decodeImage(test::placedPng(kept, {}, palette)).rgba, kept.rgba);
  }
}

// A canvas chunk that cannot hold its picture is a broken file: an empty
// picture and a tagged line, whichever way it is read.
TEST(GfxImage, CanvasChunksThatDoNotHoldThePictureGiveNothing) {
  std::vector<uint8_t> shortChunk = test::canvasChunk(12, 9, 4, 5);
  shortChunk.resize(12);
  struct Case {
    const char* name;
    std::vector<uint8_t> chunk;
  };
  for (const Case& c : {Case{"short", shortChunk}, Case{"no width", test::canvasChunk(0, 9, 0, 0)},
                        Case{"past the right", test::canvasChunk(12, 9, 6, 0)},
                        Case{"past the bottom", test::canvasChunk(12, 9, 0, 7)},
                        Case{"smaller canvas", test::canvasChunk(6, 2, 0, 0)},
                        Case{"far off", test::canvasChunk(12, 9, 0xfffffff0u, 0)},
                        Case{"huge canvas", test::canvasChunk(kMaxImageSide + 1, 9, 0, 0)}}) {
    const std::vector<uint8_t> png = test::placedPng(gradient(7, 3), c.chunk, true);
    ASSERT_FALSE(png.empty()) << c.name;
    log::clearRecent();
    EXPECT_FALSE(decodeImage(png, c.name).isValid()) << c.name;
    EXPECT_FALSE(decodePlacedImage(png, c.name).pixels.isValid()) << c.name;
    EXPECT_TRUE(log::contains(std::string("[Image] cannot decode ") + c.name + ": its canvas chunk")) << c.name;
  }
}

// Decoding to fit a side halves a strip of rows at a time, to the very
// pixels of halving the whole decoded picture: over strips cut short by the
// picture's end, strips taller than the picture, palettes, and a cropped
// picture (its canvas is what halves).
TEST(GfxImage, DecodingToFitASideHalvesAsTheWholePictureWould) {
  // Colours of a palette's size, so the same picture goes through both decoders.
  auto few = [](int w, int h) {
    Image img = makeImage(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.setPixel(x, y, {uint8_t((x % 8) * 30), uint8_t((y % 5) * 50), 90, uint8_t((x + y) % 3 ? 255 : (x * 7) % 256)});
    return img;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> png;
    int maxSide;
  };
  const Image odd = few(37, 21), wide = few(1000, 3);
  for (const Case& c : {Case{"odd, two halvings", encodePng(odd), 16}, Case{"odd, one", encodePng(odd), 36},
                        Case{"fits already", encodePng(odd), 37}, Case{"no side given", encodePng(odd), 0},
                        Case{"strips taller than it", encodePng(wide), 100},
                        Case{"palette", test::placedPng(odd, {}, true), 10},
                        Case{"cropped", test::placedPng(odd, test::canvasChunk(90, 40, 50, 9), true), 30}}) {
    const Image fitted = decodeImageFitting(c.png, c.maxSide, c.name);
    const Image want = fitToSide(decodeImage(c.png), c.maxSide);
    ASSERT_TRUE(want.isValid()) << c.name;
    EXPECT_EQ(fitted.width, want.width) << c.name;
    EXPECT_EQ(fitted.height, want.height) << c.name;
    EXPECT_TRUE(fitted.rgba == want.rgba) << c.name;
  }
  log::clearRecent();
  EXPECT_FALSE(decodeImageFitting({}, 16, "nothing").isValid());
  EXPECT_TRUE(log::contains("[Image] cannot decode nothing"));
}

// A palette PNG of `w` x `h` indices; `alphas` gives tRNS entries for the
// first colours (the rest are opaque).
std::vector<uint8_t> palettePng(int w, int h, const std::vector<uint8_t>& indices,
                                const std::vector<Rgba8>& colors, size_t alphas) {
  // Stays empty when encoding fails, which is why callers check for an empty result before they
  // decode.
  std::vector<uint8_t> out;
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  // A bit depth of 8 makes each index one byte, so `indices` must hold w * h bytes.
  spng_ihdr ihdr{uint32_t(w), uint32_t(h), 8, SPNG_COLOR_TYPE_INDEXED, 0, 0, 0};
  spng_set_ihdr(ctx, &ihdr);
  spng_plte plte{};
  plte.n_entries = uint32_t(colors.size());
  spng_trns trns{};
  for (size_t i = 0; i < colors.size(); ++i) {
    plte.entries[i] = {colors[i].r, colors[i].g, colors[i].b, 0};
    if (i < alphas) trns.type3_alpha[i] = colors[i].a;
  }
  trns.n_type3_entries = uint32_t(alphas);
  spng_set_plte(ctx, &plte);
  // With no alphas the chunk is left out altogether, which is a different case for the decoder
  // from a short one.
  if (alphas > 0) spng_set_trns(ctx, &trns);
  if (spng_encode_image(ctx, indices.data(), indices.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
    size_t size = 0;
    int err = 0;
    void* buf = spng_get_png_buffer(ctx, &size, &err);
    // The bytes are copied out before the buffer is freed on the next line.
    if (buf && !err) out.assign(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + size);
    std::free(buf);
  }
  spng_ctx_free(ctx);
  return out;
}

TEST(GfxImage, PalettePngsExpandThroughTheirColoursAndTransparency) {
  const std::vector<Rgba8> colors = {{10, 20, 30, 0}, {200, 100, 50, 128}, {1, 2, 3, 255}, {90, 80, 70, 255}};
  std::vector<uint8_t> indices(7 * 3);
  // With i = 7y + x the sum is 36y + 5x, which leaves x % 4, so each row uses all four colours.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i * 5 + i / 7) % colors.size());
  for (size_t alphas : {size_t{0}, size_t{2}}) {  // no tRNS at all; tRNS shorter than the palette
    const std::vector<uint8_t> png = palettePng(7, 3, indices, colors, alphas);
    ASSERT_FALSE(png.empty());
    const Image img = decodeImage(png);
    ASSERT_TRUE(img.isValid());
    ASSERT_EQ(img.width, 7);
    ASSERT_EQ(img.height, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) {
        const size_t k = indices[size_t(y) * 7 + size_t(x)];
        // With two alphas, index 1 keeps its 128 and index 2 reads as 255. With none, even colour
        // 0 reads as opaque despite its alpha of 0 in the table. The colour stays unmultiplied:
        // index 0 at alpha 0 is still 10, 20, 30.
        const Rgba8 want{colors[k].r, colors[k].g, colors[k].b, k < alphas ? colors[k].a : uint8_t(255)};
        const Rgba8 got = img.pixel(x, y);
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << "pixel " << x << "," << y << " alphas " << alphas;
      }
  }
  // An index past the palette's end is a broken picture, not a black pixel.
  std::vector<uint8_t> stray = indices;
  // The palette has four entries, so index 7 names no colour. It sits in row 1, column 2.
  stray[9] = 7;
  const std::vector<uint8_t> png = palettePng(7, 3, stray, colors, 2);
  ASSERT_FALSE(png.empty());
  log::clearRecent();
  EXPECT_FALSE(decodeImage(png, "stray").isValid());
  EXPECT_TRUE(log::contains("[Image] cannot decode stray"));
}

}  // namespace
}  // namespace vl::gfx

namespace vl::gfx {
namespace {

// Halving averages each 2 x 2 by alpha: a lone opaque pixel among clear ones
// keeps its colour at a quarter of the cover; odd sides round up.
TEST(GfxImage, HalvingWeighsColoursByTheirAlpha) {
  Image image = makeImage(3, 2, {0, 0, 0, 0});
  image.setPixel(0, 0, {200, 40, 0, 255});
  image.setPixel(2, 1, {10, 20, 30, 255});
  const Image half = halveImage(image);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.pixel(0, 0), (Rgba8{200, 40, 0, 64}));
  EXPECT_EQ(half.pixel(1, 0), (Rgba8{10, 20, 30, 128})) << "an edge pixel averages what it covers";
  const struct {
    int w, h, maxSide, fitW, fitH;
  } fits[] = {{1024, 1024, 512, 512, 512}, {600, 300, 256, 150, 75}, {100, 40, 512, 100, 40}, {64, 64, 0, 64, 64}};
  for (const auto& f : fits) {
    const Image fitted = fitToSide(makeImage(f.w, f.h, {9, 9, 9, 255}), f.maxSide);
    EXPECT_EQ(fitted.width, f.fitW) << f.w << "x" << f.h << " to " << f.maxSide;
    EXPECT_EQ(fitted.height, f.fitH) << f.w << "x" << f.h << " to " << f.maxSide;
  }
}

}  // namespace
}  // namespace vl::gfx
