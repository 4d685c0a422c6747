#pragma once
// Pictures the game shows: sprites, UI images, textures of materials.
//
// A Picture holds its pixels on the CPU (rows top-down) and makes its GPU
// texture on first draw. Pictures loaded by resource path are shared and
// never change; a picture the game edits (a tiled pattern, a captured
// screen) is its own copy: change `image`, then call `touch()` so the next
// draw uploads the new pixels.
//
// Load, unload and is-valid: `loadPicture(path)` never fails; a missing file
// gives an empty picture (drawn as nothing) and one "[Resources]" log line.
// `releasePictures()` drops the cache and every GPU texture: the app calls
// it before the GL context goes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/gfx/image.h"
#include "platform/gfx/texture.h"

namespace vl {

class Picture {
 public:
  Picture() = default;
  Picture(gfx::Image image, std::string name, bool repeat = false)
      : image(std::move(image)), name(std::move(name)), repeat(repeat) {}

  gfx::Image image;
  std::string name;
  bool repeat = false;  // tiles (pattern textures) instead of clamping

  bool isValid() const { return image.width > 0 && image.height > 0; }
  int width() const { return image.width; }
  int height() const { return image.height; }
  void touch() { ++version_; }

  // The GPU copy, uploaded when missing or out of date. Needs a current GL
  // context; nullptr for an empty picture.
  const gfx::Texture* texture() const;
  void unloadTexture() const { texture_.unload(); }

 private:
  std::uint64_t version_ = 0;
  mutable std::uint64_t uploaded_ = ~std::uint64_t{0};
  mutable gfx::Texture texture_;
};

using PictureRef = std::shared_ptr<const Picture>;
using EditablePicture = std::shared_ptr<Picture>;

PictureRef loadPicture(std::string_view path);
// Loads the pictures of `paths` that are not loaded yet, decoding them on
// the engine's workers and the caller (platform/core/tasks.h), for a scene
// about to show many pictures at once: later loadPicture calls find them
// ready. A missing one is left to loadPicture,
// which reports it. Frame thread only, like loadPicture.
void preloadPictures(std::span<const std::string_view> paths);
// A private, editable copy (empty when the source is).
EditablePicture copyPicture(const PictureRef& source);
// An editable picture that takes `image` over without copying it, for
// pictures drawn in code; like a copy, its texture goes in releasePictures().
EditablePicture makeEditablePicture(gfx::Image image, std::string name, bool repeat = false);
void releasePictures();

}  // namespace vl
