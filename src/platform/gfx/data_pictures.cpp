#include "platform/gfx/data_pictures.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/tasks.h"
#include "platform/os/services.h"
#include "platform/store/data_folder.h"

namespace vl {
namespace {

// Finished pictures wait here until every one listed before them is handed on.
struct Decoded {
  gfx::Image image;
  FileStamp stamp;
};

struct InListOrder {
  std::vector<std::optional<std::pair<EditablePicture, FileStamp>>> ready;
  std::size_t next = 0;
  DataPictureReady onEach;

  void arrive(std::size_t index, EditablePicture picture, FileStamp stamp) {
    ready[index].emplace(std::move(picture), stamp);
    while (next < ready.size() && ready[next]) {
      const std::size_t i = next++;
      const auto [p, st] = std::move(*ready[i]);
      ready[i].reset();
      onEach(i, p, st);
    }
  }
};

// Worker side: the copy of the data folder keeps the path inside it.
Decoded readPicture(const DataFolder& folder, const std::string& rel) {
  Decoded out;
  const auto bytes = folder.readFile(rel, &out.stamp);
  if (!bytes) return out;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  out.image = gfx::decodeImage(std::span(data, bytes->size()), rel);
  return out;
}

}  // namespace

void decodeDataPictures(Component& owner, std::span<const std::string> paths, DataPictureReady onEach) {
  if (paths.empty()) return;
  auto order = std::make_shared<InListOrder>();
  order->ready.resize(paths.size());
  order->onEach = std::move(onEach);
  const DataFolder folder = dataFolder();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    runTask(
        owner, [folder, rel = paths[i]] { return readPicture(folder, rel); },
        [order, i, name = std::filesystem::path(paths[i]).stem().string()](Decoded decoded) {
          EditablePicture picture = makeEditablePicture(std::move(decoded.image), name);
          // The upload belongs to this frame step, not to the first draw.
          if (picture->isValid() && SDL_GL_GetCurrentContext()) picture->texture();
          order->arrive(i, std::move(picture), decoded.stamp);
        });
  }
}

}  // namespace vl
