#include "platform/gfx/picture.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <unordered_set>
#include <vector>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/tasks.h"
#include "platform/core/elapsed.h"
#include "platform/gfx/upload_cost.h"

namespace vl {
namespace {

// Pattern textures tile over a whole part.
bool tiles(const std::filesystem::path& file) { return file.string().find("3D/Meshes/4/") != std::string::npos; }

// The bytes of pixels an upload of `picture` copies, with its levels.
std::size_t pixelBytes(const Picture& picture) {
  std::size_t bytes = picture.image.rgba.size();
  for (const gfx::Image& level : picture.mipLevels) bytes += level.rgba.size();
  return bytes;
}

// Learned from every upload, drawn or queued; the queue of uploads ahead
// plans its budget with it.
gfx::UploadCost& uploadCost() {
  static gfx::UploadCost cost;
  return cost;
}

}  // namespace

// The shared pictures by path, and which of them the current scene asked for.
struct PictureCache {
  // Reads and decodes, nothing else: safe on any thread.
  static Picture fromFile(const std::filesystem::path& file) {
    const bool repeat = tiles(file);
    gfx::PlacedImage placed = repeat ? gfx::PlacedImage{gfx::loadImage(file.string())} : gfx::loadPlacedImage(file.string());
    const bool cropped = placed.cropped();
    Picture picture(std::move(placed.pixels), file.stem().string(), repeat);
    if (repeat) picture.mipLevels = gfx::mipLevelsBelow(picture.image);
    if (cropped) {
      picture.canvasWidth_ = placed.canvasWidth;
      picture.canvasHeight_ = placed.canvasHeight;
      picture.crop_ = {placed.x, placed.y, picture.image.width, picture.image.height};
    }
    picture.channels_ = gfx::fewestChannels(picture.image);
    picture.freesPixels_ = true;
    return picture;
  }
  static ResourceCache<Picture>& get() {
    static ResourceCache<Picture> c(ResourceKind::picture, fromFile);
    return c;
  }
  static std::unordered_set<std::string>& askedThisScene() {
    static std::unordered_set<std::string> paths;
    return paths;
  }
  static void asked(std::string_view path) { askedThisScene().emplace(path); }
  // What the current scene prepared for itself, and for a scene after it.
  static std::unordered_set<std::string>& preparedFor(AheadFor use) {
    static std::unordered_set<std::string> paths[2];
    return paths[use == AheadFor::thisScene ? 1 : 0];
  }
  static void prepared(std::string_view path, AheadFor use) { preparedFor(use).emplace(path); }
  // What the scene before the current one prepared for a next scene.
  static std::unordered_set<std::string>& offeredBefore() {
    static std::unordered_set<std::string> paths;
    return paths;
  }
  // A reader wants the pixels for good: they stay from now on, and come back
  // from the file when the upload has freed them already.
  static void keepPixels(const Picture& picture, std::string_view path) {
    Picture& p = const_cast<Picture&>(picture);  // made non-const: see makeShared
    p.freesPixels_ = false;
    if (!p.pixelsFreed_ && !p.cropped()) return;
    if (auto file = Resources::locate(path, ResourceKind::picture)) p.image = gfx::loadImage(file->string());
    p.pixelsFreed_ = false;
    if (p.cropped()) {
      // The whole canvas from now on: its texture follows at the next draw.
      p.canvasWidth_ = p.canvasHeight_ = 0;
      p.crop_ = {};
      p.channels_ = gfx::fewestChannels(p.image);
      p.touch();
    }
  }
  // Shared pictures are handed out const, but are made as plain objects: only
  // the frame thread's upload and keepPixels change them, through this file.
  static std::shared_ptr<Picture> makeShared(Picture picture) { return std::make_shared<Picture>(std::move(picture)); }
};

namespace {

ResourceCache<Picture>& cache() { return PictureCache::get(); }
Picture pictureFromFile(const std::filesystem::path& file) { return PictureCache::fromFile(file); }

// Drops the cached pictures `drops` picks (each check says whether someone
// else still holds it). Their pixels are freed on a worker: large blocks go
// back to the system when freed (app.cpp), a page at a time, and a scene's
// worth of decoded pictures costs the frame thread milliseconds. Their
// textures go a few a frame (gl_object.h).
template <class Drops>
std::size_t dropCached(Drops drops) {
  auto pixels = std::make_shared<std::vector<gfx::Image>>();
  const std::size_t dropped = cache().eraseIf([&](const std::string& path, const PictureRef& picture) {
    if (!drops(path, picture)) return false;
    if (picture->image.isValid()) pixels->push_back(std::move(picture->image));
    for (gfx::Image& level : picture->mipLevels) pixels->push_back(std::move(level));
    return true;
  });
  if (pixels->empty()) return dropped;
  if (hasEngine() && taskWorkerCount() > 0)
    runAppTask([pixels] { pixels->clear(); }, [] {});
  return dropped;
}

// Editable copies made this run, so their textures can go with the context.
std::vector<std::weak_ptr<Picture>>& copies() {
  // Weak references, so being listed here does not keep a discarded copy alive.
  static std::vector<std::weak_ptr<Picture>> list;
  return list;
}

}  // namespace

// Pictures whose pixels are still being made on a worker. Frame thread only:
// jobs never see this list, their completions look themselves up in it.
struct PictureArrivals {
  struct Entry {
    std::shared_ptr<Picture> picture;
    TaskId task;
    std::string path;  // empty for a drawn picture
    std::filesystem::path file;
  };
  static std::vector<Entry>& list() {
    static std::vector<Entry> entries;
    return entries;
  }
  static Entry* byPath(std::string_view path) {
    for (Entry& e : list())
      if (!e.path.empty() && e.path == path) return &e;
    return nullptr;
  }
  // Takes the entry out of the list; false when it was gone already (landed
  // through loadPicture, or dropped with the cache).
  static bool take(const Picture* picture) {
    auto& l = list();
    const auto at = std::find_if(l.begin(), l.end(), [&](const Entry& e) { return e.picture.get() == picture; });
    if (at == l.end()) return false;
    l.erase(at);
    return true;
  }
  static void land(Picture& picture, Picture made) {
    picture.image = std::move(made.image);
    picture.mipLevels = std::move(made.mipLevels);
    picture.channels_ = made.channels_;
    picture.canvasWidth_ = made.canvasWidth_;
    picture.canvasHeight_ = made.canvasHeight_;
    picture.crop_ = made.crop_;
    picture.arriving_ = false;
    picture.touch();
    // No upload here: a menu's worth of pictures often lands in one frame,
    // and only those drawn need a texture, each in the frame it first shows.
  }
  // `behind`: its decode waits behind those started later (tasks.h).
  static std::shared_ptr<Picture> start(std::string name, bool repeat, std::string path, std::filesystem::path file,
                                        std::function<Picture()> make, bool behind = false) {
    auto picture = std::make_shared<Picture>(gfx::Image{}, std::move(name), repeat);
    picture->arriving_ = true;
    picture->freesPixels_ = !path.empty();  // a drawn picture has no file to come back from
    // The list's entry holds the picture while it arrives; the completion
    // only looks it up, so a task cancelled but not yet cleared away (its
    // decode was running) does not keep a picture everyone else let go of.
    auto landing = [weak = std::weak_ptr<Picture>(picture)](Picture made) {
      if (const std::shared_ptr<Picture> p = weak.lock(); p && take(p.get())) land(*p, std::move(made));
    };
    const TaskId task = behind ? runAppTaskBehind(std::move(make), std::move(landing))
                               : runAppTask(std::move(make), std::move(landing));
    list().push_back({picture, task, std::move(path), std::move(file)});
    return picture;
  }
  // The cache goes, but holders keep what they were handed: their pictures
  // still land (landing uploads nothing, so no context is needed), and later
  // loads of the same paths start afresh.
  static void forgetPaths() {
    for (Entry& e : list()) e.path.clear();
  }
};

const gfx::Texture* Picture::texture() const {
  if (!isValid()) return nullptr;
  if (uploaded_ != version_ || !texture_.isValid()) {
    const std::size_t bytes = pixelBytes(*this);
    const auto began = std::chrono::steady_clock::now();
    gfx::TextureOptions opt;
    opt.wrap = repeat ? gfx::TextureWrap::repeat : gfx::TextureWrap::clamp;
    opt.mipmaps = repeat;
    opt.channels = channels_;
    if (texture_.isValid() && texture_.width() == image.width && texture_.height() == image.height)
      texture_.update(image);
    else
      texture_ = gfx::Texture::load(image, opt, mipLevels);
    uploadCost().learn(bytes, msSince(began));
    mipLevels.clear();
    mipLevels.shrink_to_fit();
    uploaded_ = version_;
    if (freesPixels_ && texture_.isValid()) {
      image = gfx::Image{};
      pixelsFreed_ = true;
    }
  }
  return texture_.isValid() ? &texture_ : nullptr;
}

namespace {

PictureRef loadNow(std::string_view path) {
  if (PictureArrivals::Entry* e = PictureArrivals::byPath(path)) {
    // Wanted now: a decode done on a worker lands here, one no worker has
    // started is made on this thread. One still running is not waited for
    // (a worker yields to the frame thread): decoded here, its result
    // dropped when it lands.
    const std::shared_ptr<Picture> picture = e->picture;
    const std::filesystem::path file = e->file;
    if (!completeTaskUnlessRunning(e->task) && PictureArrivals::take(picture.get())) {
      Picture decoded = pictureFromFile(file);
      PictureArrivals::land(*picture, std::move(decoded));
    }
    return picture;
  }
  if (!cache().contains(path)) {
    // Made here rather than by the cache's loader, so the picture is not a
    // const object (PictureCache::makeShared).
    if (auto file = Resources::locate(path, ResourceKind::picture)) {
      cache().insert(path, PictureCache::makeShared(pictureFromFile(*file)));
    }
  }
  return cache().get(path);
}

}  // namespace

namespace {

// What the running build lets arrive (arriveAfterBuild); empty between builds.
std::set<std::string, std::less<>>& arrivingAfterBuild() {
  static std::set<std::string, std::less<>> paths;
  return paths;
}

PictureRef request(std::string_view path, bool behind) {
  PictureCache::asked(path);
  if (PictureArrivals::Entry* e = PictureArrivals::byPath(path)) return e->picture;
  if (cache().contains(path) || taskWorkerCount() == 0) return loadNow(path);
  auto file = Resources::locate(path, ResourceKind::picture);
  if (!file) return cache().get(path);  // reports the missing file
  auto picture = PictureArrivals::start(
      file->stem().string(), tiles(*file), std::string(path), *file, [file = *file] { return pictureFromFile(file); },
      behind);
  cache().insert(path, picture);
  return picture;
}

}  // namespace

PictureRef loadPicture(std::string_view path, PixelUse use) {
  if (use == PixelUse::draw && arrivingAfterBuild().contains(path)) return request(path, true);
  PictureCache::asked(path);
  PictureRef picture = loadNow(path);
  if (use == PixelUse::read && picture->isValid()) PictureCache::keepPixels(*picture, path);
  return picture;
}

PictureRef requestPicture(std::string_view path) { return request(path, false); }

void arriveAfterBuild(std::span<const std::string> paths) {
  for (const std::string& p : paths) {
    // Behind what the room shows from its first frames (the designs on the
    // store's shelf), which it asks for later.
    request(p, true);
    arrivingAfterBuild().insert(p);
  }
}

void prefetchPictures(std::span<const std::string_view> paths, AheadFor use) {
  for (std::string_view p : paths) {
    PictureCache::prepared(p, use);
    requestPicture(p);
  }
}

PictureRef drawPictureLater(std::string name, std::function<gfx::Image()> draw) {
  if (taskWorkerCount() == 0) return makeEditablePicture(draw(), std::move(name));
  auto picture = PictureArrivals::start(name, false, {}, {}, [draw = std::move(draw), name] {
    return Picture(draw(), name);
  });
  copies().push_back(picture);
  return picture;
}

void preloadPictures(std::span<const std::string_view> paths) {
  struct Job {
    std::string_view path;
    std::filesystem::path file;
    Picture picture;
    std::shared_ptr<Picture> arriving;  // handed out already: lands in place
  };
  std::vector<Job> jobs;
  // Requested earlier and already being decoded (or done): landed after the
  // batch, not decoded twice.
  std::vector<TaskId> underway;
  for (std::string_view p : paths) {
    PictureCache::asked(p);
    if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.path == p; })) continue;
    // A picture requested earlier that no worker has started yet joins this
    // batch rather than being decoded alone when it is asked for.
    if (PictureArrivals::Entry* e = PictureArrivals::byPath(p)) {
      if (const TaskStage stage = taskStage(e->task); stage == TaskStage::running || stage == TaskStage::finished) {
        if (std::find(underway.begin(), underway.end(), e->task) == underway.end()) underway.push_back(e->task);
        continue;
      }
      Job job{p, e->file, {}, e->picture};
      cancelTask(e->task);
      PictureArrivals::take(job.arriving.get());
      jobs.push_back(std::move(job));
      continue;
    }
    if (cache().contains(p)) continue;
    if (auto file = Resources::locate(p, ResourceKind::picture)) jobs.push_back({p, std::move(*file), {}, nullptr});
  }
  // The engine's workers and this thread decode side by side (tasks.h).
  if (!jobs.empty())
    parallelFor(jobs.size(), [&](std::size_t i) { jobs[i].picture = pictureFromFile(jobs[i].file); });
  for (Job& j : jobs) {
    if (j.arriving)
      PictureArrivals::land(*j.arriving, std::move(j.picture));
    else
      cache().insert(j.path, PictureCache::makeShared(std::move(j.picture)));
  }
  for (TaskId task : underway) completeTaskNow(task);
}

void preloadPictures(std::span<const std::string> paths) {
  std::vector<std::string_view> views(paths.begin(), paths.end());
  preloadPictures(std::span<const std::string_view>(views));
}

void prefetchPictures(std::span<const std::string> paths, AheadFor use) {
  std::vector<std::string_view> views(paths.begin(), paths.end());
  prefetchPictures(std::span<const std::string_view>(views), use);
}

// A null source still gives a picture object, an empty one, so callers need no null check.
EditablePicture copyPicture(const PictureRef& source) {
  return source ? makeEditablePicture(source->image, source->name, source->repeat)
                : makeEditablePicture({}, {});
}

EditablePicture makeEditablePicture(gfx::Image image, std::string name, bool repeat) {
  auto picture = std::make_shared<Picture>(std::move(image), std::move(name), repeat);
  copies().push_back(picture);
  return picture;
}

namespace {

// Pictures waiting for their textures, oldest first. A picture is asked for
// (its decode started) only when it comes near the front: the pixels of a
// whole room decoded at once would sit on the CPU, beside the textures,
// until the last of them is up.
struct QueuedUpload {
  std::string path;
  PictureRef picture;  // none until asked for
  // Laid out off the screen in this frame's draws (uploadSoon): the uploads
  // ahead run after those draws, and the picture goes up in a later frame,
  // not in the one that first laid it out (it may be the game's first).
  bool laidOutThisFrame = false;
};
std::vector<QueuedUpload>& uploadQueue() {
  static std::vector<QueuedUpload> queue;
  return queue;
}

// Asked for and not uploaded yet: enough to keep every worker decoding one
// with one more landed and waiting, no more.
std::size_t decodesAhead() { return static_cast<std::size_t>(std::max(taskWorkerCount(), 1)) + 1; }

void askForQueuedPictures() {
  auto& queue = uploadQueue();
  std::size_t asked = 0;
  for (QueuedUpload& q : queue) {
    if (asked >= decodesAhead()) break;
    if (!q.picture) q.picture = requestPicture(q.path);
    ++asked;
  }
}

}  // namespace

void uploadAhead(std::span<const std::string> paths, AheadFor use) {
  auto& queue = uploadQueue();
  for (const std::string& p : paths) {
    PictureCache::prepared(p, use);
    if (std::none_of(queue.begin(), queue.end(), [&](const QueuedUpload& q) { return q.path == p; }))
      queue.push_back({p, nullptr});
  }
  askForQueuedPictures();
}

void uploadSoon(const PictureRef& picture) {
  if (!picture || picture->onGpu()) return;
  auto& queue = uploadQueue();
  // Wanted on the screen soon: ahead of the rooms prepared for later.
  if (std::none_of(queue.begin(), queue.end(), [&](const QueuedUpload& q) { return q.picture == picture; }))
    queue.insert(queue.begin(), {std::string(), picture, true});
}

int uploadPicturesNow(std::span<const std::string> paths) {
  if (!SDL_GL_GetCurrentContext()) return 0;
  int uploaded = 0;
  for (const std::string& path : paths) {
    if (!cache().contains(path)) continue;
    const PictureRef picture = cache().get(path);
    if (!picture || picture->arriving() || !picture->isValid() || picture->onGpu()) continue;
    picture->texture();
    ++uploaded;
  }
  return uploaded;
}

int uploadQueuedTextures(double budgetMs) {
  using clock = std::chrono::steady_clock;
  const gfx::UploadCost& cost = uploadCost();
  const auto started = clock::now();
  auto& queue = uploadQueue();
  askForQueuedPictures();
  int uploaded = 0;
  for (auto it = queue.begin(); it != queue.end() && it->picture;) {
    if (it->picture->arriving() || it->laidOutThisFrame) {
      ++it;  // uploaded once it lands, or in the next frame
      continue;
    }
    const std::size_t bytes = pixelBytes(*it->picture);
    // The first of a call goes up whatever it costs, so the queue moves.
    if (uploaded > 0 && it->picture->isValid() && !cost.fits(bytes, msSince(started), budgetMs)) break;
    const PictureRef picture = std::move(it->picture);
    it = queue.erase(it);
    if (!picture->isValid()) continue;
    picture->texture();
    ++uploaded;
    if (msSince(started) >= budgetMs) break;
  }
  for (QueuedUpload& q : queue) q.laidOutThisFrame = false;
  // The places the uploads freed start their decodes now, for the next frame.
  askForQueuedPictures();
  return uploaded;
}

std::size_t texturesQueued() { return uploadQueue().size(); }

void dropUploadsAhead() {
  auto& offered = PictureCache::offeredBefore();
  const auto& asked = PictureCache::askedThisScene();
  // What the scene before prepared and this one asked for stays queued: what
  // it shows at once is uploaded where it is first drawn, the rest a few a
  // frame after that, unless this scene ends first.
  // (A picture queued by itself, off the screen, has no path: it was the
  // scene before's, and goes.)
  std::erase_if(uploadQueue(),
                [&](const QueuedUpload& q) { return !(offered.contains(q.path) && asked.contains(q.path)); });
  dropCached([&](const std::string& path, const PictureRef& picture) {
    return picture.use_count() == 1 && offered.contains(path) && !asked.contains(path);
  });
  offered.clear();
}

void releasePictures() {
  uploadQueue().clear();
  PictureArrivals::forgetPaths();
  cache().clear();
  PictureCache::askedThisScene().clear();
  PictureCache::preparedFor(AheadFor::thisScene).clear();
  PictureCache::preparedFor(AheadFor::nextScene).clear();
  PictureCache::offeredBefore().clear();
  for (auto& w : copies())
    if (auto p = w.lock()) p->unloadTexture();
  copies().clear();
}

}  // namespace vl

namespace vl {

void beginPictureScene() { PictureCache::askedThisScene().clear(); }

std::size_t sweepPictures() {
  const auto& asked = PictureCache::askedThisScene();
  // Held by the cache alone (an arriving picture is held by its arrival too).
  return dropCached([&](const std::string& path, const PictureRef& picture) {
    return picture.use_count() == 1 && !asked.contains(path);
  });
}

std::size_t releaseEndedScene() {
  auto& own = PictureCache::preparedFor(AheadFor::thisScene);
  auto& next = PictureCache::preparedFor(AheadFor::nextScene);
  auto goes = [&](const std::string& path) { return own.contains(path) && !next.contains(path); };
  // Of the textures still queued, only those prepared for a next scene stay.
  std::erase_if(uploadQueue(), [&](const QueuedUpload& q) { return !next.contains(q.path); });
  const std::size_t dropped = dropCached(
      [&](const std::string& path, const PictureRef& picture) { return picture.use_count() == 1 && goes(path); });
  // The next scene prepares what it wants itself.
  own.clear();
  PictureCache::offeredBefore() = std::move(next);
  next.clear();
  return dropped;
}

std::array<HookId, 2> installPictureSweep(Engine& engine) {
  return {engine.addHook(Phase::sceneEnded,
                         [] {
                           releaseEndedScene();
                           beginPictureScene();
                         }),
          engine.addHook(Phase::sceneBuilt, [] {
            sweepPictures();
            arrivingAfterBuild().clear();
          })};
}

std::size_t cachedPictureCount() { return cache().size(); }

}  // namespace vl
