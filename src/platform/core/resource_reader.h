#pragma once
// The one reader of resource files: every picture, model, font and sound the
// platform loads comes in through readResourceFile.
//
//   std::vector<uint8_t> bytes = readResourceFile(file);   // empty: not read
//
// It reads through SDL_RWops (SDL_RWFromFile), which opens a path on the
// desktop and, for a path relative to the assets on Android, a file inside
// the APK, so a phone build reads its resources through this same call.
// The whole file comes back, or nothing: a missing or unreadable file, a
// folder, an empty file, or one larger than kMaxResourceBytes (no resource
// of this game comes near it; the cap keeps a wrong path such as a device
// file from filling memory). No log line: callers say what they were after.
// Any thread (decodes run in background tasks).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

inline constexpr std::size_t kMaxResourceBytes = std::size_t{256} << 20;

std::vector<std::uint8_t> readResourceFile(const std::string& file);

// Whether the reader can open `file` (a file inside an APK's assets too).
bool resourceFileExists(const std::string& file);

}  // namespace vl
