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
//
// Pixels on the CPU: a shared picture keeps its decoded pixels only until
// its texture is up, then frees them (on a phone the GPU copy counts against
// the same memory); its size stays known. Code that reads a shared picture's
// pixels asks for them with `loadPicture(path, PixelUse::read)`, which keeps
// them for good (decoding them again if they went). Editable pictures keep
// theirs: they are the game's to change.
//
// Cropped pictures: the 2D rooms' layers, masks, menu copies, people's
// frames and shoe boxes are drawn on large canvases they mostly leave
// transparent. Their files hold only what they draw, with one transparent
// pixel round it, and the canvas's size and their place on it (image.h,
// PlacedImage); only that rectangle is decoded. The picture keeps its
// canvas's size (width, height) and where its pixels sit on it (`crop`), and
// every draw of a sprite, an image or a mask samples them there, so the
// screen shows what the whole canvas would. Code that reads the pixels
// (PixelUse::read) gets the whole canvas back.
//
// Scenes: the pictures a scene asked for stay cached after it while anything
// still holds them. `installPictureSweep(engine)` drops, after every scene
// load, the cached pictures that nobody holds and that the new scene did not
// ask for during its build, so a scene's pictures and textures go with it
// and those the next scene shares are neither decoded nor uploaded again.
// What a scene prepared ahead for its own later use (AheadFor below) goes
// sooner, as soon as the scene has ended, before the next one is built: the
// new scene's build then does not stand on the old scene's menus as well as
// its own pictures.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/hook_id.h"
#include "platform/gfx/image.h"
#include "platform/gfx/texture.h"

namespace vl {

class Engine;

// What a loader of a shared picture does with its pixels (see above).
enum class PixelUse { draw, read };

class Picture {
 public:
  Picture() = default;
  Picture(gfx::Image image, std::string name, bool repeat = false)
      : image(std::move(image)), name(std::move(name)), repeat(repeat) {}

  // Rows top-down. Empty once a shared picture is uploaded, unless loaded
  // with PixelUse::read; mutable because the upload frees them.
  mutable gfx::Image image;
  std::string name;
  bool repeat = false;  // tiles (pattern textures) instead of clamping
  // Levels below `image` for a tiling picture, made with its decode off the
  // frame thread; the first upload takes them and frees them.
  mutable std::vector<gfx::Image> mipLevels;

  bool isValid() const { return width() > 0 && height() > 0; }
  // Empty for now, its pixels being made on a worker (see above).
  bool arriving() const { return arriving_; }
  // The canvas's size, for a cropped picture (see above).
  int width() const { return cropped() ? canvasWidth_ : pixelsFreed_ ? texture_.width() : image.width; }
  int height() const { return cropped() ? canvasHeight_ : pixelsFreed_ ? texture_.height() : image.height; }
  bool cropped() const { return canvasWidth_ > 0; }
  // Where `image` and the texture sit on the canvas (top-down pixels); the
  // whole picture when it is not cropped.
  gfx::PixelRect crop() const { return cropped() ? crop_ : gfx::PixelRect{0, 0, width(), height()}; }
  // False once the upload has freed them (shared pictures only).
  bool hasPixels() const { return !pixelsFreed_ && image.isValid(); }
  void touch() { ++version_; }

  // The GPU copy, uploaded when missing or out of date. Needs a current GL
  // context; nullptr for an empty picture.
  const gfx::Texture* texture() const;
  // Whether texture() has nothing to upload.
  bool onGpu() const { return uploaded_ == version_ && texture_.isValid(); }
  // For editable pictures (releasePictures): a shared one whose pixels went
  // with its upload would be left empty.
  void unloadTexture() const { texture_.unload(); }

 private:
  friend struct PictureArrivals;
  friend struct PictureCache;
  bool arriving_ = false;
  int canvasWidth_ = 0, canvasHeight_ = 0;  // zero: not cropped
  gfx::PixelRect crop_;
  // What its texture stores, found with the decode (texture.h); editable
  // pictures change, and keep all four.
  gfx::TextureChannels channels_ = gfx::TextureChannels::rgba;
  // Set on shared pictures: the upload may free the pixels...
  bool freesPixels_ = false;
  // ...and did; the texture holds the size.
  mutable bool pixelsFreed_ = false;
  std::uint64_t version_ = 0;
  mutable std::uint64_t uploaded_ = ~std::uint64_t{0};
  mutable gfx::Texture texture_;
};

using PictureRef = std::shared_ptr<const Picture>;
using EditablePicture = std::shared_ptr<Picture>;

PictureRef loadPicture(std::string_view path, PixelUse use = PixelUse::draw);
// Whom a scene prepares pictures for: a scene the player may go to next
// (they outlast the scene until the next one is built), or the scene itself,
// for later (a menu it opens): those nobody holds go as soon as it ends.
enum class AheadFor { nextScene, thisScene };

// Loads the pictures of `paths` that are not loaded yet, decoding them on
// the engine's workers and the caller (platform/core/tasks.h), for a scene
// about to show many pictures at once: later loadPicture calls find them
// ready. A picture requested earlier and still arriving is decoded in the
// same batch and lands now. A missing one is left to loadPicture, which
// reports it. Frame thread only, like loadPicture.
void preloadPictures(std::span<const std::string_view> paths);
void preloadPictures(std::span<const std::string> paths);
// For a scene's build, the pictures its first frame does not show (the
// panels and parts it keeps hidden until the player gets to them): their
// decodes are queued on the workers now, behind the decodes asked for later
// (tasks.h, runAppTaskBehind), and until the build is over (the
// engine's sceneBuilt hooks, installPictureSweep) loadPicture of one hands it
// out arriving, as requestPicture does, instead of decoding it in the build.
// They land a few frames into the scene, long before a player can open what
// shows them. Not for a picture the first frame draws: it would be missing
// from that frame. PixelUse::read still waits for the pixels.
void arriveAfterBuild(std::span<const std::string> paths);
// The shared picture of `path` without waiting for it: as loadPicture when
// it is loaded already, when the file is missing, or without an engine;
// otherwise empty and arriving until its decode lands (see above).
PictureRef requestPicture(std::string_view path);
// Starts requestPicture's decode for each path, for pictures a scene will
// want a little later (a menu's thumbnails, the patterns it offers).
void prefetchPictures(std::span<const std::string_view> paths, AheadFor use = AheadFor::nextScene);
void prefetchPictures(std::span<const std::string> paths, AheadFor use = AheadFor::nextScene);
// Asks for the pictures of `paths` (as requestPicture) and queues their
// textures: the renderer uploads a few a frame once they have landed, so a
// scene about to show them (the room a player is choosing, the menus a scene
// opens later) finds them on the GPU instead of uploading a screenful in one
// frame. A texture uploaded ahead stays as long as its picture is cached.
// The decodes start a few at a time, in queue order, as the uploads go (about
// one for each worker): pictures decoded and not yet uploaded would be a
// second copy of the room on the CPU. A scene built before its pictures'
// turn came decodes them in its own preload.
void uploadAhead(std::span<const std::string> paths, AheadFor use = AheadFor::nextScene);
// Queues one picture's texture with those uploaded ahead, unless it is on
// the GPU or queued already: a picture laid out off the screen for now goes
// up in a coming frame, not in the one that first lays it out.
void uploadSoon(const PictureRef& picture);
// Uploads at once the textures of the pictures of `paths` that have landed
// and are not on the GPU yet, whatever that costs (none without a current
// GL context); returns how many went up. For a scene built before anything
// is on the screen (the game's first), whose first frames would otherwise
// each upload what they show first.
int uploadPicturesNow(std::span<const std::string> paths);
// The renderer's side, after the frame's own draws with the context current:
// uploads queued textures in queue order until `budgetMs` is spent, stopping
// before one whose cost, as learned from the uploads so far
// (platform/gfx/upload_cost.h), would overrun it (at least one when any has
// landed); those queued by uploadSoon in this frame wait for the next call.
// Returns how many it uploaded.
int uploadQueuedTextures(double budgetMs);
std::size_t texturesQueued();
// For a scene entered instead of one the scene before prepared for, early in
// its build (after preloading what it shows first): forgets the textures
// still queued but those the scene before prepared and this scene asked for
// (they upload a few a frame as before), and drops the pictures the
// scene before prepared for a next scene that nobody holds and this scene has
// not asked for. Nothing it will not show takes memory while it builds.
void dropUploadsAhead();
// A picture drawn in code by `draw` on a worker, arriving like a requested
// one; without an engine it is drawn in the call. `draw` must only read what
// it captures. Its texture goes in releasePictures(), like a copy's.
PictureRef drawPictureLater(std::string name, std::function<gfx::Image()> draw);
// A private, editable copy (empty when the source is, or when its pixels
// went with its upload: load the source with PixelUse::read).
EditablePicture copyPicture(const PictureRef& source);
// An editable picture that takes `image` over without copying it, for
// pictures drawn in code; like a copy, its texture goes in releasePictures().
EditablePicture makeEditablePicture(gfx::Image image, std::string name, bool repeat = false);
void releasePictures();
// Drops the cached pictures nobody holds that were not asked for since the
// last call began a scene (see "Scenes" above); returns how many went.
std::size_t sweepPictures();
// Once a scene has ended (its objects gone): drops the pictures it prepared
// for itself from the cache when nobody else holds them, and from the upload
// queue everything but what it prepared for a next scene; returns how many
// pictures went. What it also prepared for a next scene stays.
std::size_t releaseEndedScene();
// Marks the start of a scene's build: what is asked for from here on is the
// new scene's.
void beginPictureScene();
// Runs releaseEndedScene and beginPictureScene before and sweepPictures after
// every scene load of `engine` (its sceneEnded and sceneBuilt hooks); the
// sceneBuilt hook also ends what arriveAfterBuild let arrive.
std::array<HookId, 2> installPictureSweep(Engine& engine);
// Pictures the cache holds now (arriving ones included).
std::size_t cachedPictureCount();

}  // namespace vl
