/*
 * Turns straight RGBA pixels into PNG bytes with libspng, and reads PNG files back. The encoder
 * first looks for an exact palette and, if that fails and loss is allowed, builds a reduced one;
 * the palette is then reordered, optionally cropped with its pixels, and encoded with two filter
 * settings so that the shorter result wins. Pictures left without a palette go out as RGB when
 * fully opaque and as RGBA otherwise. An empty byte vector is the failure signal handed up from
 * the encoder to the file writer, which fills a side file and renames it into place.
 */
#include "common/draw_png.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace vl::draw {

namespace {

// Each value in `index` is a position in `colors`, so one byte is enough as long as there are at
// most 256 colors. Reordering `colors` means rewriting `index` too.
struct Pal {
  std::vector<std::array<uint8_t, 4>> colors;  // straight RGBA
  std::vector<uint8_t> index;                  // one per pixel
};

// Packs red into the top byte and alpha into the lowest, so opaque red becomes 0xFF0000FF.
// Comparing two keys compares red first, then green, blue and alpha.
uint32_t key(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Exact palette if the picture has at most 256 colors.
bool exactPalette(const std::vector<uint8_t>& rgba, Pal& pal) {
  std::unordered_map<uint32_t, int> seen;
  size_t n = rgba.size() / 4;
  pal.index.resize(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t k = key(&rgba[i * 4]);
    auto it = seen.find(k);
    if (it == seen.end()) {
      // The 257th distinct color ends the search and leaves `pal` half filled. That does no harm:
      // quantizePalette clears and refills it, and the RGB and RGBA paths do not read it. Clear
      // pixels with different hidden RGB count as different colors here.
      if (seen.size() == 256) return false;
      it = seen.emplace(k, static_cast<int>(pal.colors.size())).first;
      pal.colors.push_back({rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]});
    }
    pal.index[i] = static_cast<uint8_t>(it->second);
  }
  return true;
}

// Premultiplied 0..255 coordinates: transparent colors fall together.
struct P4 {
  float v[4];
};
// Color is scaled by alpha while alpha keeps its own 0..255 range: (200, 100, 0, 128) becomes
// about (100.4, 50.2, 0, 128).
P4 premul(const uint8_t* c) {
  float a = c[3] / 255.0f;
  return {{c[0] * a, c[1] * a, c[2] * a, static_cast<float>(c[3])}};
}
// The squared distance is enough because callers only compare distances with each other.
float dist2(const P4& a, const P4& b) {
  float d = 0;
  for (int i = 0; i < 4; ++i) {
    float t = a.v[i] - b.v[i];
    d += t * t;
  }
  return d;
}
// Undoes premul with the already rounded alpha, so the stored color matches the stored alpha:
// (100.4, 50.2, 0, 128) is scaled by 255 / 128 back to (200, 100, 0, 128).
std::array<uint8_t, 4> unpremul(const P4& p) {
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
  uint8_t a = q(p.v[3]);
  // Without this exit the scale below would divide by zero.
  if (a == 0) return {0, 0, 0, 0};
  float k = 255.0f / a;
  return {q(p.v[0] * k), q(p.v[1] * k), q(p.v[2] * k), a};
}

// One distinct color of the picture: its packed key, its premultiplied position, and the number of
// pixels that have it.
struct Entry {
  uint32_t k;
  P4 p;
  double count;
};

// A half-open range [b, e) of the entry list, its pixel-weighted squared error, and the channel
// that contributes most to that error.
struct Box {
  size_t b, e;
  double sse;
  int axis;
};

// The first pass finds the weighted mean, the second the weighted squared deviation per channel.
// Red 0 on three pixels and red 100 on one give a mean of 25 and an error of 3 * 625 + 5625 =
// 7500. On a tie the lower channel becomes the axis.
Box makeBox(std::vector<Entry>& h, size_t b, size_t e) {
  double w = 0, m[4] = {0, 0, 0, 0}, s[4] = {0, 0, 0, 0};
  for (size_t i = b; i < e; ++i) {
    w += h[i].count;
    for (int c = 0; c < 4; ++c) m[c] += h[i].p.v[c] * h[i].count;
  }
  for (int c = 0; c < 4; ++c) m[c] /= w;
  for (size_t i = b; i < e; ++i)
    for (int c = 0; c < 4; ++c) {
      double d = h[i].p.v[c] - m[c];
      s[c] += d * d * h[i].count;
    }
  int axis = static_cast<int>(std::max_element(s, s + 4) - s);
  return {b, e, s[0] + s[1] + s[2] + s[3], axis};
}

// The strict comparison keeps the first of several equally near entries, so the result depends
// only on palette order.
int nearest(const std::vector<P4>& pal, const P4& p) {
  int best = 0;
  float bd = 1e30f;
  for (size_t i = 0; i < pal.size(); ++i) {
    float d = dist2(pal[i], p);
    if (d < bd) {
      bd = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Counts colors, cuts them into boxes, refines the box means, and then maps every pixel to the
// nearest stored entry. Anything already in `pal` is replaced.
void quantizePalette(const std::vector<uint8_t>& rgba, int w, int h, bool dither, Pal& pal) {
  std::unordered_map<uint32_t, double> hist;
  size_t n = rgba.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* c = &rgba[i * 4];
    // Fully clear pixels share key 0 whatever RGB they hide. No other pixel can get that key,
    // because a nonzero alpha sets its low byte.
    uint32_t k = c[3] == 0 ? 0 : key(c);
    hist[k] += 1;
  }
  std::vector<Entry> entries;
  entries.reserve(hist.size());
  bool hasClear = false;
  for (const auto& [k, cnt] : hist) {
    // Clear gets a reserved slot further down, so it stays out of the boxes and cannot pull a
    // visible color's mean towards transparency.
    if (k == 0) {
      hasClear = true;
      continue;
    }
    uint8_t c[4] = {static_cast<uint8_t>(k >> 24), static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 8),
                    static_cast<uint8_t>(k)};
    entries.push_back({k, premul(c), cnt});
  }
  // Hash map order is unspecified, and both the cuts and the floating-point sums depend on order.
  // Sorting by the unique key makes equal pictures give equal palettes.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.k < b.k; });
  const size_t want = hasClear ? 255 : 256;

  std::vector<Box> boxes{makeBox(entries, 0, entries.size())};
  // Each turn splits the box with the largest error, so slots go where the picture would lose
  // most. It stops early when that box holds a single color or has no error left.
  while (boxes.size() < want) {
    size_t bi = 0;
    for (size_t i = 1; i < boxes.size(); ++i)
      if (boxes[i].sse > boxes[bi].sse) bi = i;
    Box box = boxes[bi];
    if (box.e - box.b < 2 || box.sse <= 0) break;
    int ax = box.axis;
    // Only this box's own range is reordered, so the ranges held by the other boxes stay valid.
    // The key settles ties between equal channel values.
    std::sort(entries.begin() + box.b, entries.begin() + box.e, [ax](const Entry& a, const Entry& b) {
      if (a.p.v[ax] != b.p.v[ax]) return a.p.v[ax] < b.p.v[ax];
      return a.k < b.k;
    });
    double total = 0, acc = 0;
    for (size_t i = box.b; i < box.e; ++i) total += entries[i].count;
    // The cut falls where the running pixel count reaches half, yet both sides keep at least one
    // entry. With counts 1, 1, 6 the half is 4, the loop ends before the last entry, and the cut
    // gives {1, 1} and {6}.
    size_t mid = box.b + 1;
    for (size_t i = box.b; i < box.e - 1; ++i) {
      acc += entries[i].count;
      mid = i + 1;
      if (acc >= total / 2) break;
    }
    boxes[bi] = makeBox(entries, box.b, mid);
    boxes.push_back(makeBox(entries, mid, box.e));
  }
  std::vector<P4> centres;
  for (const Box& b : boxes) {
    double wsum = 0, m[4] = {0, 0, 0, 0};
    for (size_t i = b.b; i < b.e; ++i) {
      wsum += entries[i].count;
      for (int c = 0; c < 4; ++c) m[c] += entries[i].p.v[c] * entries[i].count;
    }
    centres.push_back({{static_cast<float>(m[0] / wsum), static_cast<float>(m[1] / wsum),
                        static_cast<float>(m[2] / wsum), static_cast<float>(m[3] / wsum)}});
  }
  // A few rounds of k-means pull the entries onto the colors that matter.
  std::vector<int> assign(entries.size());
  // Each round assigns entries to their nearest centre and then moves each centre to the weighted
  // mean of its entries. Element 4 of a sum is the pixel weight.
  for (int round = 0; round < 4; ++round) {
    std::vector<std::array<double, 5>> sum(centres.size(), {0, 0, 0, 0, 0});
    for (size_t i = 0; i < entries.size(); ++i) {
      assign[i] = nearest(centres, entries[i].p);
      auto& s = sum[static_cast<size_t>(assign[i])];
      for (int c = 0; c < 4; ++c) s[c] += entries[i].p.v[c] * entries[i].count;
      s[4] += entries[i].count;
    }
    // A centre that attracted no entry stays where it is, as its weight of zero cannot be a
    // divisor.
    for (size_t j = 0; j < centres.size(); ++j)
      if (sum[j][4] > 0)
        for (int c = 0; c < 4; ++c) centres[j].v[c] = static_cast<float>(sum[j][c] / sum[j][4]);
  }
  // Opaque colors stay opaque and nearly-clear ones do not turn clear.
  pal.colors.clear();
  // Holds the rounded palette colors, premultiplied again, at the same positions as `pal.colors`.
  // Matching and dithering must measure against what is really stored, not against the unrounded
  // centres.
  std::vector<P4> used;
  // Clear has to be pushed first, since both pixel loops below write index 0 for clear pixels.
  if (hasClear) {
    pal.colors.push_back({0, 0, 0, 0});
    used.push_back({{0, 0, 0, 0}});
  }
  for (const P4& c : centres) {
    auto q = unpremul(c);
    pal.colors.push_back(q);
    used.push_back(premul(q.data()));
  }
  pal.index.assign(n, 0);
  if (!dither) {
    // Remembers the answer for each distinct color, so the palette scan runs once per color and
    // not once per pixel.
    std::unordered_map<uint32_t, uint8_t> memo;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* c = &rgba[i * 4];
      if (c[3] == 0 && hasClear) {
        pal.index[i] = 0;
        continue;
      }
      uint32_t k = key(c);
      auto it = memo.find(k);
      if (it == memo.end()) it = memo.emplace(k, static_cast<uint8_t>(nearest(used, premul(c)))).first;
      pal.index[i] = it->second;
    }
    return;
  }
  // Two rows of carried error swap roles by the parity of y. Each has a spare cell at both ends so
  // that x - 1 and x + 1 stay in bounds: for w = 4 the rows are 6 cells long and pixel 0 sits at
  // offset 1 or 7.
  std::vector<P4> err(static_cast<size_t>(w + 2) * 2, P4{{0, 0, 0, 0}});
  for (int y = 0; y < h; ++y) {
    P4* cur = &err[static_cast<size_t>(y % 2) * (w + 2) + 1];
    P4* nxt = &err[static_cast<size_t>((y + 1) % 2) * (w + 2) + 1];
    // This row was the current one a line ago and still holds spent errors, so it is emptied
    // before new ones are added.
    for (int x = -1; x <= w; ++x) nxt[x] = P4{{0, 0, 0, 0}};
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      const uint8_t* c = &rgba[i * 4];
      // Error carried into a clear pixel is dropped here, so it does not travel across transparent
      // gaps.
      if (c[3] == 0 && hasClear) {
        pal.index[i] = 0;
        continue;
      }
      // A premultiplied channel cannot exceed its alpha, which is why the clamp below ends at
      // p.v[3] and not at 255.
      P4 p = premul(c);
      // Dither the color only; keep the alpha edge crisp.
      for (int k = 0; k < 3; ++k) p.v[k] = std::clamp(p.v[k] + cur[x].v[k], 0.0f, p.v[3]);
      int j = nearest(used, p);
      pal.index[i] = static_cast<uint8_t>(j);
      for (int k = 0; k < 3; ++k) {
        // Only four fifths of the error is passed on, so it fades with distance. A difference of
        // 20 spreads 16: 7 to the right, then 3, 5 and 1 to the row below.
        float e = (p.v[k] - used[static_cast<size_t>(j)].v[k]) * 0.8f;
        cur[x + 1].v[k] += e * 7 / 16;
        nxt[x - 1].v[k] += e * 3 / 16;
        nxt[x].v[k] += e * 5 / 16;
        nxt[x + 1].v[k] += e * 1 / 16;
      }
    }
  }
}

// Palette entries with alpha go first so the transparency table stays short.
void sortPalette(Pal& pal) {
  size_t n = pal.colors.size();
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  // Integer brightness with weights that sum to 1000; it is used only for ordering.
  auto lum = [&](size_t i) {
    const auto& c = pal.colors[i];
    return c[0] * 299 + c[1] * 587 + c[2] * 114;
  };
  // Entries with alpha come first, by rising alpha, then the opaque ones; brightness orders those
  // that are still equal. Alphas 255, 0, 128 become 0, 128, 255, so only two need a transparency
  // entry.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    bool oa = pal.colors[a][3] == 255, ob = pal.colors[b][3] == 255;
    if (oa != ob) return !oa;
    if (!oa && pal.colors[a][3] != pal.colors[b][3]) return pal.colors[a][3] < pal.colors[b][3];
    return lum(a) < lum(b);
  });
  std::vector<uint8_t> remap(n);
  std::vector<std::array<uint8_t, 4>> colors(n);
  for (size_t i = 0; i < n; ++i) {
    // `order` leads from new place to old, while pixels need old to new. With order {2, 0, 1}, old
    // index 2 becomes 0, 0 becomes 1 and 1 becomes 2.
    remap[order[i]] = static_cast<uint8_t>(i);
    colors[i] = pal.colors[order[i]];
  }
  pal.colors = colors;
  for (uint8_t& v : pal.index) v = remap[v];
}

// The rectangle of pixels kept from a canvas, and the canvas's size.
struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
  int canvasW = 0, canvasH = 0;
  bool cropped() const { return w < canvasW || h < canvasH; }
};

// The bounds of the pixels that are not clear black, one clear pixel wider
// each side where the canvas goes on; the whole canvas when nothing is drawn.
// `clear(i)` says whether pixel i is (0, 0, 0, 0).
template <class Clear>
Placement drawnPlacement(int w, int h, Clear clear) {
  // The bounds start inside out, so the first drawn pixel sets all four, and an x1 still at -1
  // means nothing was drawn.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!clear(static_cast<size_t>(y) * w + x)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {0, 0, w, h, w, h};
  x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0);
  // x1 and y1 change from the last drawn pixel to an exclusive end with one pixel of margin, hence
  // + 2. Columns 3 to 5 drawn on a canvas 10 wide give x0 = 2, x1 = 7 and a width of 5.
  x1 = std::min(x1 + 2, w), y1 = std::min(y1 + 2, h);
  return {x0, y0, x1 - x0, y1 - y0, w, h};
}

// The rows of `at` out of a picture of `bytes` bytes a pixel.
template <class T>
std::vector<T> cropped(const std::vector<T>& pixels, int bytes, const Placement& at) {
  std::vector<T> out;
  out.reserve(static_cast<size_t>(at.w) * at.h * bytes);
  for (int y = at.y; y < at.y + at.h; ++y) {
    // Rows are found with the full canvas width, because `pixels` is still the uncropped picture.
    const auto row = pixels.begin() + (static_cast<ptrdiff_t>(y) * at.canvasW + at.x) * bytes;
    out.insert(out.end(), row, row + static_cast<ptrdiff_t>(at.w) * bytes);
  }
  return out;
}

// The canvas chunk the game reads (src/platform/gfx/image.h, PlacedImage):
// canvas width, height, then the kept rectangle's left and top, big-endian.
std::array<uint8_t, 16> canvasChunk(const Placement& at) {
  std::array<uint8_t, 16> d{};
  const uint32_t v[4] = {static_cast<uint32_t>(at.canvasW), static_cast<uint32_t>(at.canvasH),
                         static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y)};
  // Writes the highest byte first: a value of 300 becomes 0, 0, 1, 44.
  for (int i = 0; i < 4; ++i)
    for (int b = 0; b < 4; ++b) d[static_cast<size_t>(i * 4 + b)] = static_cast<uint8_t>(v[i] >> (24 - 8 * b));
  return d;
}

// `img` must already be cropped and laid out as `ihdr` describes. `ihdr` is a copy, so the caller
// keeps the canvas size in its own header. Any failure gives an empty vector.
std::vector<uint8_t> encodeRaw(const void* img, size_t len, spng_ihdr ihdr, const Pal* pal, int filter,
                               const Placement* at = nullptr) {
  std::vector<uint8_t> out;
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  if (!ctx) return out;
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 9);
  spng_set_option(ctx, SPNG_FILTER_CHOICE, filter);
  // spng keeps pointers to the chunk and its bytes until the encode.
  std::array<uint8_t, 16> canvas{};
  spng_unknown_chunk chunk{{'c', 'a', 'N', 'V'}, canvas.size(), canvas.data(), SPNG_AFTER_IHDR};
  // `chunk` already holds the address of `canvas`, and assigning the array fills the same storage,
  // so the chunk sees the new bytes.
  if (at && at->cropped()) {
    ihdr.width = static_cast<uint32_t>(at->w);
    ihdr.height = static_cast<uint32_t>(at->h);
    canvas = canvasChunk(*at);
  }
  spng_set_ihdr(ctx, &ihdr);
  if (at && at->cropped()) spng_set_unknown_chunks(ctx, &chunk, 1);
  if (pal) {
    spng_plte plte{};
    plte.n_entries = static_cast<uint32_t>(pal->colors.size());
    spng_trns trns{};
    for (size_t i = 0; i < pal->colors.size(); ++i) {
      plte.entries[i] = {pal->colors[i][0], pal->colors[i][1], pal->colors[i][2], 0};
      // The alpha table covers entries from 0 up to the last one that is not opaque. An opaque
      // entry inside that stretch would keep alpha 0 from the zeroed struct, so the order made by
      // sortPalette is required here.
      if (pal->colors[i][3] != 255) {
        trns.type3_alpha[i] = pal->colors[i][3];
        trns.n_type3_entries = static_cast<uint32_t>(i + 1);
      }
    }
    spng_set_plte(ctx, &plte);
    if (trns.n_type3_entries > 0) spng_set_trns(ctx, &trns);
  }
  int rc = spng_encode_image(ctx, img, len, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (rc == 0) {
    size_t size = 0;
    int err = 0;
    void* buf = spng_get_png_buffer(ctx, &size, &err);
    if (buf && err == 0) {
      const auto* b = static_cast<const uint8_t*>(buf);
      out.assign(b, b + size);
    }
    // The caller owns the buffer spng returns, so it is freed here after the copy; freeing null
    // does nothing.
    free(buf);
  }
  spng_ctx_free(ctx);
  return out;
}

// An empty input is a failed encode and loses to the other one. On equal sizes the first is kept.
std::vector<uint8_t> smallest(std::vector<uint8_t> a, std::vector<uint8_t> b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return b.size() < a.size() ? b : a;
}

}  // namespace

// Expects w * h * 4 bytes in `rgba`. The exact palette is tried even when quantizing is allowed,
// so a picture that already fits is neither reduced nor dithered.
std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int w, int h, const PngOptions& opt) {
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(w);
  ihdr.height = static_cast<uint32_t>(h);
  ihdr.bit_depth = 8;
  Pal pal;
  bool indexed = exactPalette(rgba, pal);
  if (!indexed && opt.quantize) {
    quantizePalette(rgba, w, h, opt.dither, pal);
    indexed = true;
  }
  if (indexed) {
    sortPalette(pal);
    ihdr.color_type = SPNG_COLOR_TYPE_INDEXED;
    Placement at{0, 0, w, h, w, h};
    if (opt.cropToDrawn) {
      // Runs after sortPalette, so the lookup uses the final indexes. `at` starts as the whole
      // canvas and then means no cropping to encodeRaw.
      at = drawnPlacement(w, h, [&](size_t i) { return pal.colors[pal.index[i]] == std::array<uint8_t, 4>{}; });
      if (at.cropped()) pal.index = cropped(pal.index, 1, at);
    }
    // Which filter setting packs indexes better depends on the picture, so both are encoded and
    // compared.
    return smallest(encodeRaw(pal.index.data(), pal.index.size(), ihdr, &pal, SPNG_DISABLE_FILTERING, &at),
                    encodeRaw(pal.index.data(), pal.index.size(), ihdr, &pal, SPNG_FILTER_CHOICE_ALL, &at));
  }
  bool opaque = true;
  for (size_t i = 3; i < rgba.size(); i += 4) opaque = opaque && rgba[i] == 255;
  if (opaque) {
    // No cropping is needed on this path: an opaque picture has no clear black pixels to leave
    // out.
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    return encodeRaw(rgb.data(), rgb.size(), ihdr, nullptr, SPNG_FILTER_CHOICE_ALL);
  }
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (opt.cropToDrawn) {
    // Only (0, 0, 0, 0) counts as empty; a pixel with alpha 0 but some color left in it is kept.
    const Placement at = drawnPlacement(w, h, [&](size_t i) { return key(&rgba[i * 4]) == 0; });
    if (at.cropped()) {
      const std::vector<uint8_t> kept = cropped(rgba, 4, at);
      return encodeRaw(kept.data(), kept.size(), ihdr, nullptr, SPNG_FILTER_CHOICE_ALL, &at);
    }
  }
  return encodeRaw(rgba.data(), rgba.size(), ihdr, nullptr, SPNG_FILTER_CHOICE_ALL);
}

bool writePng(const std::string& path, const Canvas& canvas, const PngOptions& opt) {
  std::vector<uint8_t> bytes = encodePng(canvas.rgba8(), canvas.width(), canvas.height(), opt);
  if (bytes.empty()) return false;
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // Bytes go to a neighbour of the target first, so an interrupted write does not leave half a
  // picture under the real name.
  std::string tmp = path + ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
      // Closed before removal because some systems refuse to delete an open file.
      f.close();
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

// `w` and `h` change only on success, but `rgba` may already have been resized when decoding
// fails.
bool readPng(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  spng_ctx* ctx = spng_ctx_new(0);
  if (!ctx) return false;
  bool ok = false;
  spng_ihdr ihdr{};
  size_t size = 0;
  // The calls run in this order and stop at the first failure. spng reads from `bytes` without
  // copying it, so the vector must outlive the decode.
  if (spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 && spng_get_ihdr(ctx, &ihdr) == 0 &&
      spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
    rgba.resize(size);
    // The flag applies the transparency chunk; without it palette pictures would read back fully
    // opaque.
    if (spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0) {
      w = static_cast<int>(ihdr.width);
      h = static_cast<int>(ihdr.height);
      ok = true;
    }
  }
  spng_ctx_free(ctx);
  return ok;
}

}  // namespace vl::draw
