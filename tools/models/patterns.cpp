// Pattern textures (category 4): 512 x 512, seamless, white and grey on
// transparent so that the studio's tint colours them. Every motif sits on a
// lattice that divides the tile, so the edges meet.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "common/mesh_png.h"
#include "models/catalogue.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

constexpr int kSize = 512;
constexpr float kPi = 3.14159265358979f;

// Brightness is stored without being multiplied by coverage, so any code that mixes inks has to
// weight lum by alpha itself. A default Ink is fully clear.
struct Ink {
    float lum = 1.0f;    // 1 white, lower is grey
    float alpha = 0.0f;  // coverage
};

using Motif = std::function<Ink(glm::vec2 p)>;  // p in [0, 1) tile units

// Rounding down rather than towards zero keeps the repeat going below zero: fract(-0.25) is 0.75.
float fract(float x) { return x - std::floor(x); }

uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// The casts to unsigned let the products wrap without undefined behaviour. Keeping 24 bits means
// the number fits a float exactly, and dividing by 2^24 gives [0, 1), never 1. The same cell and
// salt always give the same number, so all samples of one motif agree on its shape.
float rnd(int a, int b, int salt) {
    return (hash(static_cast<uint32_t>(a) * 73856093U ^ static_cast<uint32_t>(b) * 19349663U ^
                 static_cast<uint32_t>(salt) * 83492791U) & 0xFFFFFF) / 16777216.0f;
}

// Visits the motif cells of an n x n lattice around p (wrapping), giving the
// cell index and p relative to the cell centre in tile units.
template <typename F>
void cells(glm::vec2 p, int n, F&& f) {
    glm::vec2 g = p * static_cast<float>(n);
    int cx = static_cast<int>(std::floor(g.x)), cy = static_cast<int>(std::floor(g.y));
    // Motifs may spill out of their own cell, so the eight neighbours are tried too. A cell left
    // out has its centre at least 1.5 cells away, which limits a motif's reach to 1.5 / n.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int ix = cx + dx, iy = cy + dy;
            // The index wraps but the centre does not. With n = 5, ix = -1 gives wx = 4 and a
            // centre at -0.1, so the motif poking in at the left edge has the same random shape as
            // the one at 0.9. The extra + n is needed because % keeps the minus sign.
            int wx = ((ix % n) + n) % n, wy = ((iy % n) + n) % n;
            glm::vec2 centre((ix + 0.5f) / n, (iy + 0.5f) / n);
            f(wx, wy, p - centre);
        }
}

// Source-over blending on unmultiplied brightness. Half-covering white over solid 0.4 grey gives a
// = 1 and lum = 0.5 + 0.4 * 0.5 = 0.7.
Ink over(Ink under, Ink top) {
    float a = top.alpha + under.alpha * (1.0f - top.alpha);
    // Two clear inks would otherwise divide zero by zero.
    if (a <= 0.0f) return {};
    float lum = (top.lum * top.alpha + under.lum * under.alpha * (1.0f - top.alpha)) / a;
    return {lum, a};
}

// Negative inside. The result is measured along the ray from the centre, not to the nearest edge,
// so only its sign should be relied on.
float starSdf(glm::vec2 p, float r, float rot) {
    // Five-pointed star as a polar inequality (soft edges come from supersampling).
    float a = pm::atan2(p.y, p.x) + rot;
    // Adding 20 pi, which is exactly 50 of the 72 degree sectors, makes the angle positive for
    // fmod without turning the star.
    float k = std::fmod(a + 20.0f * kPi, 2.0f * kPi / 5.0f) / (2.0f * kPi / 5.0f);
    float t = std::fabs(k - 0.5f) * 2.0f;  // 0 at a valley, 1 at a point
    float edge = r * (0.45f + 0.55f * pm::pow(t, 1.6f));
    return glm::length(p) - edge;
}

// An implicit curve, not a distance: the sign is right but the size does not scale with s.
// Negating y turns the lobes towards smaller y.
float heartSdf(glm::vec2 p, float s) {
    p /= s;
    p.y = -p.y + 0.25f;
    float x = p.x, y = p.y;
    float v = pm::pow(x * x + y * y - 0.3f, 3.0f) - x * x * y * y * y * 1.6f;
    return v;  // negative inside
}

// Built once on the first call. The position in the list is the pattern's number for writePattern,
// so inserting an entry renumbers those after it.
const std::vector<Motif>& motifs() {
    static const std::vector<Motif> list = {
        // 0: candy stripes on the diagonal, a wide and a thin one.
        [](glm::vec2 p) {
            // A step of one tile in x or y adds exactly 5, a whole number of periods, so the
            // stripes meet at the edges. Other multipliers here must stay whole for the same
            // reason.
            float s = fract((p.x + p.y) * 5.0f);
            if (s < 0.38f) return Ink{1.0f, 1.0f};
            if (s > 0.62f && s < 0.7f) return Ink{0.8f, 0.9f};
            return Ink{};
        },
        // 1: polka dots, offset rows.
        [](glm::vec2 p) {
            Ink ink;
            for (int row = 0; row < 2; ++row) {
                // 1/12 is half a cell of the 6 x 6 lattice, which puts the second set of dots on
                // the corners between the first.
                glm::vec2 q = p + glm::vec2(row ? 1.0f / 12.0f : 0.0f, row ? 1.0f / 12.0f : 0.0f);
                cells(q, 6, [&](int, int, glm::vec2 d) {
                    if (glm::length(d) < 0.042f) ink = {1.0f, 1.0f};
                });
            }
            return ink;
        },
        // 2: gingham checks: crossing see-through bands.
        [](glm::vec2 p) {
            bool bx = fract(p.x * 8.0f) < 0.5f, by = fract(p.y * 8.0f) < 0.5f;
            if (bx && by) return Ink{1.0f, 0.95f};
            if (bx || by) return Ink{1.0f, 0.5f};
            return Ink{};
        },
        // 3: leopard rosettes: broken grey rings round light centres.
        [](glm::vec2 p) {
            Ink ink;
            cells(p, 5, [&](int x, int y, glm::vec2 d) {
                glm::vec2 j(rnd(x, y, 1) - 0.5f, rnd(x, y, 2) - 0.5f);
                d -= j * 0.09f;
                float r = 0.055f + 0.02f * rnd(x, y, 3);
                float a = pm::atan2(d.y, d.x);
                // The angle is multiplied by a whole number so the outline has no jump where atan2
                // goes from pi to -pi. The same holds for the gaps below.
                float wob = 1.0f + 0.18f * pm::sin(a * 3.0f + rnd(x, y, 4) * 6.0f);
                float dist = glm::length(d) / wob;
                float gaps = pm::sin(a * 4.0f + rnd(x, y, 5) * 6.28f);
                if (dist < r * 0.62f) ink = over(ink, {1.0f, 0.55f});
                // The sine drops below -0.55 four times a turn, opening four gaps that take up
                // about 31% of the ring. The ring starts at 0.7 r while the centre ends at 0.62 r,
                // leaving a clear line between them.
                if (dist > r * 0.7f && dist < r && gaps > -0.55f) ink = over(ink, {0.35f, 1.0f});
            });
            cells(p + glm::vec2(0.1f), 5, [&](int x, int y, glm::vec2 d) {
                d -= glm::vec2(rnd(x, y, 7) - 0.5f, rnd(x, y, 8) - 0.5f) * 0.06f;
                if (glm::length(d) < 0.012f + 0.008f * rnd(x, y, 9)) ink = over(ink, {0.35f, 1.0f});
            });
            return ink;
        },
        // 4: little flowers with five round petals and a grey heart.
        [](glm::vec2 p) {
            Ink ink;
            for (int layer = 0; layer < 2; ++layer) {
                glm::vec2 q = p + glm::vec2(layer ? 0.125f : 0.0f, layer ? 0.125f : 0.0f);
                cells(q, 4, [&](int x, int y, glm::vec2 d) {
                    float rot = rnd(x, y, 10 + layer) * 6.28f;
                    float size = layer ? 0.045f : 0.06f;
                    float r = glm::length(d), a = pm::atan2(d.y, d.x) + rot;
                    // The absolute cosine repeats every 72 degrees, giving five petals, and it
                    // also hides the sign change of cos(2.5 a) after a full turn. The radius runs
                    // from 0.62 to 1 times size.
                    float petal = size * (0.62f + 0.38f * std::fabs(pm::cos(a * 2.5f)));
                    if (r < petal) ink = over(ink, {1.0f, 1.0f});
                    if (r < size * 0.3f) ink = over(ink, {0.55f, 1.0f});
                });
            }
            return ink;
        },
        // 5: scattered stars of two sizes.
        [](glm::vec2 p) {
            Ink ink;
            cells(p, 5, [&](int x, int y, glm::vec2 d) {
                d -= glm::vec2(rnd(x, y, 20) - 0.5f, rnd(x, y, 21) - 0.5f) * 0.08f;
                float r = 0.045f + 0.025f * rnd(x, y, 22);
                if (starSdf(d, r, rnd(x, y, 23) * 6.28f) < 0.0f) ink = {1.0f, 1.0f};
            });
            cells(p + glm::vec2(0.1f, 0.1f), 5, [&](int x, int y, glm::vec2 d) {
                if (starSdf(d, 0.018f, rnd(x, y, 24) * 6.28f) < 0.0f) ink = over(ink, {0.75f, 1.0f});
            });
            return ink;
        },
        // 6: zigzag chevrons.
        [](glm::vec2 p) {
            float tri = std::fabs(fract(p.x * 8.0f) - 0.5f) * 2.0f;
            // The triangle wave shifts the stripes by up to half a period, so each zigzag is 1/12
            // of a tile high.
            float s = fract(p.y * 6.0f + tri * 0.5f);
            if (s < 0.3f) return Ink{1.0f, 1.0f};
            if (s > 0.5f && s < 0.58f) return Ink{0.75f, 1.0f};
            return Ink{};
        },
        // 7: hearts in offset rows.
        [](glm::vec2 p) {
            Ink ink;
            for (int row = 0; row < 2; ++row) {
                glm::vec2 q = p + glm::vec2(row ? 0.1f : 0.0f, row ? 0.1f : 0.0f);
                cells(q, 5, [&](int x, int y, glm::vec2 d) {
                    float tilt = (rnd(x, y, 30 + row) - 0.5f) * 0.6f;
                    glm::vec2 r(d.x * pm::cos(tilt) - d.y * pm::sin(tilt), d.x * pm::sin(tilt) + d.y * pm::cos(tilt));
                    if (heartSdf(r, row ? 0.032f : 0.048f) < 0.0f) ink = over(ink, {row ? 0.8f : 1.0f, 1.0f});
                });
            }
            return ink;
        },
        // 8: zebra: wavy stripes.
        [](glm::vec2 p) {
            // Each term advances by whole cycles across the tile in x and in y, so the waves close
            // at the edges despite the bending.
            float w = p.x * 6.0f + 0.22f * pm::sin(2.0f * kPi * p.y * 2.0f) + 0.1f * pm::sin(2.0f * kPi * (p.y * 5.0f + p.x));
            float s = fract(w);
            float width = 0.42f + 0.1f * pm::sin(2.0f * kPi * p.y * 3.0f);
            return s < width ? Ink{1.0f, 1.0f} : Ink{};
        },
        // 9: tartan: bands of several widths crossing.
        [](glm::vec2 p) {
            auto bands = [](float t) {
                float s = fract(t * 2.0f);
                if (s < 0.22f) return 0.55f;
                if (s > 0.4f && s < 0.46f) return 0.9f;
                if (s > 0.62f && s < 0.7f) return 0.35f;
                return 0.0f;
            };
            float a = bands(p.x), b = bands(p.y);
            // Crossing bands build up cover without passing 1: two bands of 0.55 give 1 - 0.45 *
            // 0.45, about 0.8.
            float alpha = 1.0f - (1.0f - a) * (1.0f - b);
            return alpha > 0.0f ? Ink{a > 0.85f || b > 0.85f ? 1.0f : 0.85f, alpha} : Ink{};
        },
    };
    return list;
}

}  // namespace

int patternCount() { return static_cast<int>(motifs().size()); }

// The index is not checked: i must be from 0 to patternCount() - 1.
bool writePattern(int i, const std::string& path) {
    const Motif& m = motifs()[static_cast<size_t>(i)];
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
    constexpr int ss = 3;  // supersampling for clean edges
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float lumA = 0.0f, a = 0.0f;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    glm::vec2 p((x + (sx + 0.5f) / ss) / kSize, (y + (sy + 0.5f) / ss) / kSize);
                    Ink ink = m(p);
                    // Weighting by coverage keeps clear samples out of the colour. If 3 of 9
                    // samples hit solid 0.55 grey, coverage becomes 1/3 while brightness stays
                    // 0.55 rather than falling to 0.18.
                    lumA += ink.lum * ink.alpha;
                    a += ink.alpha;
                }
            a /= ss * ss;
            float lum = a > 0.0f ? lumA / (ss * ss) / a : 1.0f;
            size_t k = (static_cast<size_t>(y) * kSize + x) * 4;
            uint8_t l = static_cast<uint8_t>(std::lround(std::clamp(lum, 0.0f, 1.0f) * 255.0f));
            uint8_t al = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
            // Fully clear pixels keep white so filtering never darkens an edge.
            px[k] = px[k + 1] = px[k + 2] = al ? l : 255;
            px[k + 3] = al;
        }
    return mesh::writePngRgba(path, kSize, kSize, px);
}

}  // namespace vl::tools::models
