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
struct InListOrder {
  std::vector<std::optional<EditablePicture>> ready;
  std::size_t next = 0;
  DataPictureReady onEach;

  void arrive(std::size_t index, EditablePicture picture) {
    ready[index] = std::move(picture);
    while (next < ready.size() && ready[next]) {
      const std::size_t i = next++;
      const EditablePicture p = std::move(*ready[i]);
      ready[i].reset();
      onEach(i, p);
    }
  }
};

// Worker side: the copy of the data folder keeps the path inside it.
gfx::Image readPicture(const DataFolder& folder, const std::string& rel) {
  const auto bytes = folder.readFile(rel);
  if (!bytes) return {};
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  return gfx::decodeImage(std::span(data, bytes->size()), rel);
}

}  // namespace

void decodeDataPictures(Component& owner, std::span<const std::string> paths, DataPictureReady onEach,
                        DataPicturePrepare prepare) {
  if (paths.empty()) return;
  auto order = std::make_shared<InListOrder>();
  order->ready.resize(paths.size());
  order->onEach = std::move(onEach);
  const DataFolder folder = dataFolder();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    runTask(
        owner,
        [folder, rel = paths[i], prepare] {
          gfx::Image image = readPicture(folder, rel);
          return prepare && image.isValid() ? prepare(std::move(image)) : image;
        },
        [order, i, name = std::filesystem::path(paths[i]).stem().string()](gfx::Image image) {
          EditablePicture picture = makeEditablePicture(std::move(image), name);
          // The upload belongs to this frame step, not to the first draw.
          if (picture->isValid() && SDL_GL_GetCurrentContext()) picture->texture();
          order->arrive(i, std::move(picture));
        });
  }
}

}  // namespace vl
