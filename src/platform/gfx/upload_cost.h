#pragma once
// What a texture upload costs, per byte of its pixels, learned from the
// uploads made so far (the driver copying the pixels is most of it). The
// queue of textures uploaded ahead stops before a texture whose expected
// cost would take the frame past its budget, instead of finding out after
// it: one 512-pixel pattern with its levels is about a millisecond on the
// software rasterizer, so checking only afterwards overran the budget by
// most of one.
#include <cstddef>

namespace vl::gfx {

struct UploadCost {
  double msPerByte = 0;  // 0: nothing learned yet

  // An upload of `bytes` took `ms`: recent uploads weigh most.
  void learn(std::size_t bytes, double ms) {
    if (bytes == 0 || ms < 0) return;
    const double rate = ms / double(bytes);
    msPerByte = msPerByte == 0 ? rate : msPerByte * 0.75 + rate * 0.25;
  }
  double expectedMs(std::size_t bytes) const { return msPerByte * double(bytes); }
  // Whether an upload of `bytes` fits in what `spentMs` has left of `budgetMs`.
  bool fits(std::size_t bytes, double spentMs, double budgetMs) const {
    return spentMs + expectedMs(bytes) <= budgetMs;
  }
};

}  // namespace vl::gfx
