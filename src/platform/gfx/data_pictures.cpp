#include "platform/gfx/data_pictures.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/tasks.h"
#include "platform/os/services.h"
#include "platform/store/data_folder.h"

namespace vl {
namespace {

// Finished pictures wait here until every one listed before them is handed
// on; then they go one a frame, each with its texture upload, so pictures
// that finish together do not pile their uploads into one frame.
struct InListOrder : std::enable_shared_from_this<InListOrder> {
  Component* owner = nullptr;  // alive whenever a completion of its task runs
  std::vector<std::optional<std::pair<EditablePicture, FileStamp>>> ready;
  std::size_t next = 0;
  DataPictureReady onEach;
  std::optional<std::uint64_t> handedFrame;
  bool waiting = false;  // a later frame is already asked for

  void arrive(std::size_t index, EditablePicture picture, FileStamp stamp) {
    ready[index].emplace(std::move(picture), stamp);
    handOn();
  }

  void handOn() {
    if (next >= ready.size() || !ready[next]) return;
    const std::uint64_t frame = time().frame;
    if (handedFrame == frame) {
      // A task that does nothing completes in a later frame at the earliest.
      if (!waiting) {
        waiting = true;
        runTask(*owner, [] { return 0; }, [self = shared_from_this()](int) {
          self->waiting = false;
          self->handOn();
        });
      }
      return;
    }
    handedFrame = frame;
    const std::size_t i = next++;
    auto [picture, stamp] = std::move(*ready[i]);
    ready[i].reset();
    // The upload belongs to this frame step, not to the first draw.
    if (picture->isValid() && SDL_GL_GetCurrentContext()) picture->texture();
    onEach(i, picture, stamp);
    handOn();
  }
};

struct Decoded {
  gfx::Image image;
  FileStamp stamp;
};

// Worker side: the copy of the data folder keeps the path inside it.
Decoded readPicture(const DataFolder& folder, const std::string& rel, int maxSide) {
  Decoded out;
  const auto bytes = folder.readFile(rel, &out.stamp);
  if (!bytes) return out;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  out.image = gfx::decodeImageFitting(std::span(data, bytes->size()), maxSide, rel);
  return out;
}

}  // namespace

void decodeDataPictures(Component& owner, std::span<const std::string> paths, DataPictureReady onEach, int maxSide,
                        DataPicturePrepare prepare) {
  if (paths.empty()) return;
  auto order = std::make_shared<InListOrder>();
  order->ready.resize(paths.size());
  order->onEach = std::move(onEach);
  order->owner = &owner;
  const DataFolder folder = dataFolder();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    runTask(
        owner,
        [folder, rel = paths[i], maxSide, prepare] {
          Decoded decoded = readPicture(folder, rel, maxSide);
          if (prepare && decoded.image.isValid()) decoded.image = prepare(std::move(decoded.image));
          return decoded;
        },
        [order, i, name = std::filesystem::path(paths[i]).stem().string()](Decoded decoded) {
          order->arrive(i, makeEditablePicture(std::move(decoded.image), name), decoded.stamp);
        });
  }
}

}  // namespace vl
