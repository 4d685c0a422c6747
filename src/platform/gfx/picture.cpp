/*
 * Loads pictures through a shared cache keyed by resource path, and uploads their pixels to the
 * GPU when texture() is first asked for them. Editable pictures bypass that cache and are listed
 * separately through weak references, so releasePictures() can reach both kinds. Decoding may run
 * on workers, while the cache is touched on the calling thread.
 */
#include "platform/gfx/picture.h"

#include <algorithm>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/tasks.h"

namespace vl {
namespace {

// Reads and decodes, nothing else: safe on any thread.
Picture pictureFromFile(const std::filesystem::path& file) {
  gfx::Image img = gfx::loadImage(file.string());
  // Pattern textures tile over a whole part.
  const bool repeat = file.string().find("3D/Meshes/4/") != std::string::npos;
  return Picture(std::move(img), file.stem().string(), repeat);
}

ResourceCache<Picture>& cache() {
  static ResourceCache<Picture> c(ResourceKind::picture, pictureFromFile);
  return c;
}

// Editable copies made this run, so their textures can go with the context.
std::vector<std::weak_ptr<Picture>>& copies() {
  // Weak references, so being listed here does not keep a discarded copy alive.
  static std::vector<std::weak_ptr<Picture>> list;
  return list;
}

}  // namespace

// Compares the version last uploaded with the current one; touch() makes them differ. The uploaded
// version starts at the largest 64-bit value, so a new picture counts as out of date.
const gfx::Texture* Picture::texture() const {
  if (!isValid()) return nullptr;
  if (uploaded_ != version_ || !texture_.isValid()) {
    gfx::TextureOptions opt;
    opt.wrap = repeat ? gfx::TextureWrap::repeat : gfx::TextureWrap::clamp;
    opt.mipmaps = repeat;
    // With an unchanged size the existing texture is refilled; otherwise a new one is made with
    // the options above.
    if (texture_.isValid() && texture_.width() == image.width && texture_.height() == image.height)
      texture_.update(image);
    else
      texture_ = gfx::Texture::load(image, opt);
    uploaded_ = version_;
  }
  return texture_.isValid() ? &texture_ : nullptr;
}

PictureRef loadPicture(std::string_view path) { return cache().get(path); }

void preloadPictures(std::span<const std::string_view> paths) {
  struct Job {
    // A view into the caller's text, which must stay alive until the cache insert below.
    std::string_view path;
    std::filesystem::path file;
    Picture picture;
  };
  std::vector<Job> jobs;
  for (std::string_view p : paths) {
    if (cache().contains(p) ||
        std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.path == p; }))
      continue;
    if (auto file = Resources::locate(p, ResourceKind::picture)) jobs.push_back({p, std::move(*file), {}});
  }
  if (jobs.empty()) return;
  // The engine's workers and this thread decode side by side (tasks.h).
  parallelFor(jobs.size(), [&](std::size_t i) { jobs[i].picture = pictureFromFile(jobs[i].file); });
  // Each worker wrote only its own job's slot, so the results need no lock, and the inserts wait
  // until all decoding is done.
  for (Job& j : jobs) cache().insert(j.path, std::make_shared<const Picture>(std::move(j.picture)));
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

void releasePictures() {
  cache().clear();
  // Owners elsewhere may still hold these pictures, so the textures are unloaded explicitly while
  // the pixels stay.
  for (auto& w : copies())
    if (auto p = w.lock()) p->unloadTexture();
  copies().clear();
}

}  // namespace vl
