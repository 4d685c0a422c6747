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
  // reads decide where the file ends.
  const Sint64 size = SDL_RWsize(rw.get());
  std::vector<std::uint8_t> bytes;
  if (size > 0 && static_cast<std::uint64_t>(size) <= kMaxResourceBytes) bytes.reserve(static_cast<std::size_t>(size));
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    const std::size_t at = bytes.size();
    if (at >= kMaxResourceBytes + 1) return {};
    bytes.resize(at + kChunk);
    const std::size_t got = SDL_RWread(rw.get(), bytes.data() + at, 1, kChunk);
    bytes.resize(at + got);
    if (got == 0) break;
  }
  if (bytes.size() > kMaxResourceBytes) return {};
  return bytes;
}

bool resourceFileExists(const std::string& file) {
  std::unique_ptr<SDL_RWops, RwClose> rw(SDL_RWFromFile(file.c_str(), "rb"));
  return rw != nullptr;
}

}  // namespace vl
