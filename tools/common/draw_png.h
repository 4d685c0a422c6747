// PNG output for drawn canvases, kept small for the phone build.
//
// What it does: encodes a canvas as PNG through libspng with the smallest
// fitting form: a palette when the picture has at most 256 distinct colors
// (exact), otherwise RGB or RGBA. With `quantize` set, pictures with more
// colors are reduced to a 256-entry palette (median cut refined by k-means,
// optional dithering), which suits flat, shaded game art at a fraction of the
// size.
//
// Rules of use: deterministic (same canvas, same bytes). writePng creates the
// parent folders. Failures return false and leave no partial file behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/draw_canvas.h"

namespace vl::draw {

struct PngOptions {
  bool quantize = false;  // allow a lossy 256-color palette
  bool dither = false;    // error diffusion when quantizing (for wide gradients)
  // Store only the rectangle that is not clear black (0, 0, 0, 0), with one
  // clear pixel round it, and a "caNV" chunk naming the canvas's size and the
  // rectangle's place on it; the game decodes only the rectangle and draws
  // it where the canvas had it (src/platform/gfx/image.h, PlacedImage).
  bool cropToDrawn = false;
};

std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int w, int h, const PngOptions& opt = {});
bool writePng(const std::string& path, const Canvas& canvas, const PngOptions& opt = {});

// Reads a PNG back as straight RGBA8 (for checks and previews): of a cropped
// picture, the stored rectangle.
bool readPng(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h);

}  // namespace vl::draw
