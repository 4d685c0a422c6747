#include "platform/core/resource_reader.h"

#include <SDL2/SDL.h>

#include <memory>

namespace vl {
namespace {

struct RwClose {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

}  // namespace

std::vector<std::uint8_t> readResourceFile(const std::string& file) {
  std::unique_ptr<SDL_RWops, RwClose> rw(SDL_RWFromFile(file.c_str(), "rb"));
  if (!rw) return {};
  // The size is a hint only (a folder or a pipe has none that holds); the
  // reads decide where the file ends. The hinted size is read straight into
  // a buffer of that size, and the end is found by reading into a small
  // buffer beside it: reading past the hint into the vector itself would
  // double its capacity, and fonts and sounds keep their bytes for good.
  const Sint64 size = SDL_RWsize(rw.get());
  std::vector<std::uint8_t> bytes;
  if (size > 0 && static_cast<std::uint64_t>(size) <= kMaxResourceBytes) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t got = SDL_RWread(rw.get(), bytes.data() + at, 1, bytes.size() - at);
      if (got == 0) break;
      at += got;
    }
    bytes.resize(at);
  }
  constexpr std::size_t kChunk = 64 * 1024;
  std::vector<std::uint8_t> chunk(kChunk);
  for (;;) {
    if (bytes.size() >= kMaxResourceBytes + 1) return {};
    const std::size_t got = SDL_RWread(rw.get(), chunk.data(), 1, kChunk);
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got));
  }
  if (bytes.size() > kMaxResourceBytes) return {};
  return bytes;
}

bool resourceFileExists(const std::string& file) {
  std::unique_ptr<SDL_RWops, RwClose> rw(SDL_RWFromFile(file.c_str(), "rb"));
  return rw != nullptr;
}

}  // namespace vl
