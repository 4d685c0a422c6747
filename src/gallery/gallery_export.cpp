/*
 * Turns a rendered image or a stored file into PNG bytes inside a background task, then passes
 * them to one shared staging step whose result, a path or an empty text, is what the caller's
 * callback receives.
 */
#include "gallery/gallery_export.h"

#include <cstring>
#include <vector>

#include "platform/core/tasks.h"
#include "platform/os/log.h"
#include "platform/os/services.h"
#include "platform/os/share_sheet.h"
#include "platform/store/data_folder.h"

namespace vl {
namespace {

constexpr const char* kTag = "Gallery";
constexpr const char* kStaging = "Exports/";

// Worker side: the bytes under their export name, copied into the Pictures
// folder, the staged file removed again.
std::string placeInPictures(DataFolder& folder, const std::string& name, std::span<const std::byte> png) {
  const std::string staged = kStaging + name;
  // An invalid picture arrives here as empty bytes, so it is refused before anything is written.
  if (png.empty() || !folder.writeFile(staged, png)) {
    log::warn(kTag, "could not stage " + name + "; nothing exported");
    return {};
  }
  const std::string written = savePictureCopy(folder.pathOf(staged)).string();
  // Runs whether or not the copy succeeded, so a refused picture does not stay staged.
  folder.removeFile(staged);
  if (written.empty()) log::warn(kTag, "the Pictures folder did not take " + name);
  return written;
}

}  // namespace

void exportRenderedDesign(Component& owner, gfx::Image picture, std::string name, ExportDone done) {
  // The closure holds its own picture, name and folder, so nothing in it refers to the caller's
  // locals once this function has returned.
  runTask(
      owner,
      [picture = std::move(picture), name = std::move(name), folder = dataFolder()]() mutable {
        const std::vector<std::uint8_t> png = picture.isValid() ? gfx::encodePng(picture) : std::vector<std::uint8_t>{};
        return placeInPictures(folder, name, std::as_bytes(std::span(png)));
      },
      std::move(done));
}

void exportSavedPicture(Component& owner, std::string file, std::string name, ExportDone done) {
  runTask(
      owner,
      [file = std::move(file), name = std::move(name), folder = dataFolder()]() mutable {
        const auto bytes = folder.readFile(file);
        // A failed read ends here; a file that reads as empty goes on and is refused by
        // placeInPictures.
        if (!bytes) {
          log::warn(kTag, "could not read " + file + "; nothing exported");
          return std::string();
        }
        return placeInPictures(folder, name, *bytes);
      },
      std::move(done));
}

}  // namespace vl
