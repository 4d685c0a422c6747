// mesh_png: writes 8-bit RGBA pictures (pattern textures) as small PNG files
// with libspng at its strongest compression. Deterministic bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vl::tools::mesh {

// rgba holds width * height * 4 bytes, rows top to bottom. Creates parent folders.
bool writePngRgba(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace vl::tools::mesh
