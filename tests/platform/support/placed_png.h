#pragma once
// Pictures stored as the rectangle they draw, as the 2D picture generator
// writes them (tools/common/draw_png.h): the pixels, then a "caNV" chunk of
// the bytes given (canvasChunk's for a good one) before them.
#include <spng.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gfx/image.h"

namespace vl::test {

// Canvas width, height, the rectangle's left and top, big-endian.
inline std::vector<std::uint8_t> canvasChunk(std::uint32_t w, std::uint32_t h, std::uint32_t x, std::uint32_t y) {
  std::vector<std::uint8_t> d;
  for (std::uint32_t v : {w, h, x, y})
    for (int b = 3; b >= 0; --b) d.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
  return d;
}

// `palette`: one index a pixel through a palette and its transparency, as
// the generated art is stored (empty for over 256 colours); else RGBA.
inline std::vector<std::uint8_t> placedPng(const gfx::Image& pixels, std::vector<std::uint8_t> chunk, bool palette) {
  std::vector<std::uint8_t> data = pixels.rgba;
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{std::uint32_t(pixels.width), std::uint32_t(pixels.height), 8,
                 palette ? std::uint8_t(SPNG_COLOR_TYPE_INDEXED) : std::uint8_t(SPNG_COLOR_TYPE_TRUECOLOR_ALPHA), 0, 0, 0};
  spng_set_ihdr(ctx, &ihdr);
  if (palette) {
    spng_plte plte{};
    spng_trns trns{};
    data.clear();
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
      const std::uint8_t* p = &pixels.rgba[i];
      std::uint32_t k = 0;
      while (k < plte.n_entries && !(plte.entries[k].red == p[0] && plte.entries[k].green == p[1] &&
                                     plte.entries[k].blue == p[2] && trns.type3_alpha[k] == p[3]))
        ++k;
      if (k == 256) {  // more colours than a palette holds: no picture
        spng_ctx_free(ctx);
        return {};
      }
      if (k == plte.n_entries) {
        plte.entries[k] = {p[0], p[1], p[2], 0};
        trns.type3_alpha[k] = p[3];
        plte.n_entries = trns.n_type3_entries = k + 1;
      }
      data.push_back(std::uint8_t(k));
    }
    spng_set_plte(ctx, &plte);
    spng_set_trns(ctx, &trns);
  }
  // spng keeps pointers to the chunk and its bytes until the encode.
  spng_unknown_chunk canvas{{'c', 'a', 'N', 'V'}, chunk.size(), chunk.data(), SPNG_AFTER_IHDR};
  if (!chunk.empty()) spng_set_unknown_chunks(ctx, &canvas, 1);
  std::vector<std::uint8_t> out;
  if (spng_encode_image(ctx, data.data(), data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
    std::size_t size = 0;
    int err = 0;
    void* buf = spng_get_png_buffer(ctx, &size, &err);
    if (buf && !err) out.assign(static_cast<std::uint8_t*>(buf), static_cast<std::uint8_t*>(buf) + size);
    std::free(buf);
  }
  spng_ctx_free(ctx);
  return out;
}

}  // namespace vl::test
