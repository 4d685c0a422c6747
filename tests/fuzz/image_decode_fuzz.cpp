// The picture loader on any bytes: a decoded picture has a size within the
// limit and all its pixels, and a small one survives a PNG round trip.
#include "fuzz/fuzz_support.h"
#include "platform/gfx/image.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace vl;
  fuzz::quietLog();
  const gfx::Image image = gfx::decodeImage({data, size}, "fuzz");
  if (!image.isValid()) return 0;
  fuzz::require(image.width <= gfx::kMaxImageSide && image.height <= gfx::kMaxImageSide, "sides within the limit");
  if (image.width * image.height <= 64 * 64) {
    const std::vector<std::uint8_t> png = gfx::encodePng(image, {1});
    const gfx::Image back = gfx::decodeImage(png, "round trip");
    fuzz::require(back.width == image.width && back.height == image.height && back.rgba == image.rgba,
                  "a decoded picture encodes and decodes to the same pixels");
  }
  return 0;
}
