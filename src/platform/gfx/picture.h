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
//
// Pictures that arrive: `requestPicture(path)` and `drawPictureLater` hand
// over a picture at once and make its pixels on the engine's workers
// (platform/core/tasks.h). Until they land the picture is empty and
// `arriving()`: it draws nothing, and whoever holds it shows it from the
// frame it lands in (the task completions phase), uploading its texture
// when it is first drawn. `loadPicture` of a path still arriving decodes it there
// and then, so what loadPicture gives is always finished.
// releasePictures() does not stop them: a picture handed out still lands for
// whoever holds it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // Levels below `image` for a tiling picture, made with its decode off the
  // frame thread; the first upload takes them and frees them.
  mutable std::vector<gfx::Image> mipLevels;

  bool isValid() const { return image.width > 0 && image.height > 0; }
  // Empty for now, its pixels being made on a worker (see above).
  bool arriving() const { return arriving_; }
  int width() const { return image.width; }
  int height() const { return image.height; }
  void touch() { ++version_; }

  // The GPU copy, uploaded when missing or out of date. Needs a current GL
  // context; nullptr for an empty picture.
  const gfx::Texture* texture() const;
  void unloadTexture() const { texture_.unload(); }

 private:
  friend struct PictureArrivals;
  bool arriving_ = false;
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
// ready. A picture requested earlier and still arriving is decoded in the
// same batch and lands now. A missing one is left to loadPicture, which
// reports it. Frame thread only, like loadPicture.
void preloadPictures(std::span<const std::string_view> paths);
void preloadPictures(std::span<const std::string> paths);
// The shared picture of `path` without waiting for it: as loadPicture when
// it is loaded already, when the file is missing, or without an engine;
// otherwise empty and arriving until its decode lands (see above).
PictureRef requestPicture(std::string_view path);
// Starts requestPicture's decode for each path, for pictures a scene will
// want a little later (a menu's thumbnails, the patterns it offers).
void prefetchPictures(std::span<const std::string_view> paths);
void prefetchPictures(std::span<const std::string> paths);
// Asks for the pictures of `paths` (as requestPicture) and queues their
// textures: the renderer uploads a few a frame once they have landed, so a
// scene about to show them (the room a player is choosing, the menus a scene
// opens later) finds them on the GPU instead of uploading a screenful in one
// frame. A texture uploaded ahead stays until releasePictures().
void uploadAhead(std::span<const std::string> paths);
// The renderer's side, at the start of its pass with the context current:
// uploads queued textures in queue order until `budgetMs` is spent (at least
// one when any has landed); returns how many it uploaded.
int uploadQueuedTextures(double budgetMs);
std::size_t texturesQueued();
// Forgets the textures still queued, for a scene entered instead of the one
// they were queued for: nothing it will not show takes GPU memory.
void dropUploadsAhead();
// A picture drawn in code by `draw` on a worker, arriving like a requested
// one; without an engine it is drawn in the call. `draw` must only read what
// it captures. Its texture goes in releasePictures(), like a copy's.
PictureRef drawPictureLater(std::string name, std::function<gfx::Image()> draw);
// A private, editable copy (empty when the source is).
EditablePicture copyPicture(const PictureRef& source);
// An editable picture that takes `image` over without copying it, for
// pictures drawn in code; like a copy, its texture goes in releasePictures().
EditablePicture makeEditablePicture(gfx::Image image, std::string name, bool repeat = false);
void releasePictures();

}  // namespace vl
