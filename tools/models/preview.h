// preview: contact sheets of the generated models, drawn by the CPU
// rasterizer from the written .glb files (read back through tinygltf, as the
// game reads them). Run `gen_models <resources> --preview <folder>`.
#pragma once

#include <string>

namespace vl::tools::models {

// Writes sheet PNGs into folder; returns false when a model cannot be read.
bool writePreviews(const std::string& resources, const std::string& folder);

}  // namespace vl::tools::models
