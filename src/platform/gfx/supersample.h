#pragma once
// Averaging drawn samples into picture pixels: the CPU half of a picture
// shot (picture_shot.h), kept apart so it can be checked on small pictures.
//
// A tile comes as GL reads it: RGBA8, rows bottom row first, colours
// premultiplied by alpha (what alpha blending into a clear target leaves).
// resolveTile averages each `factor` x `factor` block of it, in
// premultiplied form so a half-covered edge keeps its colour, and writes the
// result as straight (unpremultiplied) alpha, as PNG wants it, into `out`
// (rows top-down). The tile's bottom-left block lands on picture pixel
// (outX, outYUp) counted from the picture's bottom-left; blocks that fall
// outside `out` are skipped. A pixel of alpha 0 becomes transparent black.
//
// Needs no GL context; safe on any thread (each call writes only its blocks).
#include <cstdint>
#include <span>

#include "platform/gfx/image.h"

namespace vl::gfx {

void resolveTile(std::span<const std::uint8_t> tile, int tileWidth, int tileHeight, int factor, Image& out,
                 int outX, int outYUp);

}  // namespace vl::gfx

namespace vl::gfx {

// `image` scaled to width x height, bilinear over premultiplied colours (a
// transparent edge does not bleed dark), straight alpha out. Empty for an
// invalid image or size.
Image resampled(const Image& image, int width, int height);

}  // namespace vl::gfx
