// The launcher icon: the title's pink shoe on a rounded candy tile, drawn
// afresh at every size a desktop asks for (the freedesktop hicolor sizes), so
// small sizes stay sharp instead of being shrunk from one big picture.
#include <algorithm>
#include <string>

#include "art.h"
#include "style.h"

namespace vl::art2d {
namespace {

Canvas appIcon(int size) {
  const float s = static_cast<float>(size);
  Canvas c(size, size);
  const float m = std::max(1.0f, s * 0.04f);
  Path tile;
  tile.roundRect(m, m, s - 2 * m, s - 2 * m, s * 0.22f);
  c.fill(tile, vgrad(m, s - m, hex(0xffe3f1), hex(0xffb3d6)));
  Mask shoe = iconMask(Icon::Shoe, size, size, s * 0.5f, s * 0.53f, s * 0.74f);
  if (size >= 32) c.shadow(shoe, {0.3f, 0.05f, 0.3f, 0.35f}, 0, std::max(1, size / 40), s / 40);
  c.fill(dilate(shoe, std::max(1.0f, s / 48), size, size), Paint::solid(pal::white));
  c.fill(shoe, vgrad(s * 0.27f, s * 0.8f, hex(0xff6fb0), hex(0xc2187a)));
  if (size >= 48) {
    sparkle(c, s * 0.25f, s * 0.25f, s * 0.08f, pal::white);
    sparkle(c, s * 0.77f, s * 0.22f, s * 0.055f, hex(0xfff3b0));
  }
  return c;
}

}  // namespace

void addAppIconPictures(Catalogue& cat) {
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    cat.push_back({"icons/hicolor/" + dim + "/apps/vorlanto", "launcher icon, " + dim,
                   [size] { return appIcon(size); }});
  }
}

}  // namespace vl::art2d
