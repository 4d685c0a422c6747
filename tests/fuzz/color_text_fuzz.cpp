// The color-text reader on any text: every color it reads is finite, and a
// written color (the read one, and the input's first 16 bytes as four floats,
// NaN and infinities included) reads back clamped to 0..1 within a thousandth.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "studio3d/color_text.h"

namespace {

void roundTrip(const vl::Color& c) {
  const float in[] = {c.r, c.g, c.b, c.a};
  const std::optional<vl::Color> back = vl::parseColorText(vl::colorText(c));
  vl::fuzz::require(back.has_value(), "a written color text reads back");
  const float out[] = {back->r, back->g, back->b, back->a};
  for (int i = 0; i < 4; ++i) {
    const float expected = std::isnan(in[i]) ? 0.0f : std::clamp(in[i], 0.0f, 1.0f);
    vl::fuzz::require(std::fabs(out[i] - expected) < 0.0005f + 1e-6f, "a channel reads back within a thousandth");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace vl;
  fuzz::quietLog();
  if (const std::optional<Color> read = parseColorText(fuzz::asText(data, size))) {
    fuzz::require(std::isfinite(read->r) && std::isfinite(read->g) && std::isfinite(read->b) &&
                      std::isfinite(read->a), "a read color is finite");
    roundTrip(*read);
  }
  if (size >= 16) {
    float f[4];
    std::memcpy(f, data, sizeof f);
    roundTrip(Color{f[0], f[1], f[2], f[3]});
  }
  return 0;
}
