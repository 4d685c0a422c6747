#include "media/design_export.h"

#include "media/local_time.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/core/tasks.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/image.h"
#include "platform/gfx/picture_shot.h"
#include "platform/gfx/supersample.h"
#include "platform/os/log.h"
#include "platform/os/share_sheet.h"

namespace vl {

namespace {

constexpr const char* kTag = "Export";
// Of the bar a button shows, drawing takes this much; encoding and writing
// (one background job, no steps of its own to report) the rest.
constexpr float kDrawingShare = 0.8f;
// Fast compression: a 2048 x 2048 picture at level 6 takes the worker far
// longer for a file hardly smaller.
constexpr int kPngLevel = 3;
// A tile a frame: 512 x 512 keeps both the GPU's share and the copy out of
// the read-back buffer (1 MiB) small in every frame.
constexpr int kTileSide = 512;
constexpr const char* kCouldNotDraw = "The picture could not be made";
constexpr const char* kCouldNotSave = "The picture could not be saved";

struct Export {
  ExportStatus status;
  ShotId shot;
  std::string name;  // the file name asked for
  std::uint64_t run = 0;  // which export a finished task belongs to
};

Export& current() {
  static Export e;
  return e;
}

void fail(const char* line) {
  Export& e = current();
  e.status.stage = ExportStage::failed;
  e.status.failure = line;
  e.shot = {};
  log::warn(kTag, line);
}

// Encodes and writes the finished picture on a worker.
void save(gfx::Image picture) {
  Export& e = current();
  e.status.stage = ExportStage::saving;
  e.status.progress = kDrawingShare;
  e.shot = {};
  runAppTask(
      [picture = std::move(picture), name = e.name]() mutable -> std::string {
        const std::vector<std::uint8_t> png = gfx::encodePng(picture, {kPngLevel});
        // Plain pixels: freed here rather than by the frame thread.
        picture = {};
        if (png.empty()) return {};
        return savePictureBytes(name, png).string();
      },
      [run = e.run](const std::string& path) {
        Export& now = current();
        if (now.run != run) return;
        if (path.empty()) {
          fail(kCouldNotSave);
          return;
        }
        now.status.stage = ExportStage::saved;
        now.status.progress = 1;
        now.status.path = path;
      });
}

// A new export, unless one is running: its number, or 0.
std::uint64_t begin() {
  Export& e = current();
  if (e.status.running()) return 0;
  e.status = {ExportStage::drawing, 0, {}, {}};
  e.name = exportFileName(std::chrono::system_clock::now());
  return ++e.run;
}

ShotDone whenDrawn(std::uint64_t run) {
  return [run](gfx::Image picture) {
    if (current().run != run) return;
    if (!picture.isValid()) {
      fail(kCouldNotDraw);
      return;
    }
    save(std::move(picture));
  };
}

bool started(ShotId shot) {
  if (shot.value == 0) {
    fail(kCouldNotDraw);
    return false;
  }
  current().shot = shot;
  return true;
}

}  // namespace

std::string exportFileName(std::chrono::system_clock::time_point time) {
  return localTimeText(time, "Vorlanto %Y-%m-%d %H.%M.%S.png");
}

bool exportShoe3D(GameObject& shoeRoot, const Camera& viewer) {
  const std::uint64_t run = begin();
  if (run == 0) return false;
  const ShotView view = squareViewOfMeshes(viewer, shoeRoot);
  // Four shaded samples a pixel: 4096 x 4096 in 64 tiles, averaged 2 x 2.
  return started(startMeshShot(shoeRoot, view, {kExportSide, kExportSide, 2, kTileSide}, whenDrawn(run)));
}

bool exportLayers2D(Camera& shoeCamera) {
  const std::uint64_t run = begin();
  if (run == 0) return false;
  // The layer pictures are smaller than the export, so one sample a pixel
  // already draws them at their full detail.
  return started(startCameraShot(shoeCamera, {kExportSide, kExportSide, 1, kTileSide}, whenDrawn(run)));
}

bool exportPictureFile(const std::string& file) {
  const std::uint64_t run = begin();
  if (run == 0) return false;
  Export& e = current();
  e.status.stage = ExportStage::saving;
  runAppTask([file] { return gfx::resampled(gfx::loadImage(file), kExportSide, kExportSide); },
             [run](gfx::Image picture) {
               if (current().run != run) return;
               if (!picture.isValid()) {
                 fail(kCouldNotDraw);
                 return;
               }
               save(std::move(picture));
             });
  return true;
}

const ExportStatus& exportStatus() {
  Export& e = current();
  if (e.status.stage == ExportStage::drawing && e.shot.value != 0)
    e.status.progress = kDrawingShare * shotProgress(e.shot);
  return e.status;
}

}  // namespace vl
