#include "platform/core/resources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include <SDL2/SDL.h>

#include "platform/core/resource_reader.h"
#include "platform/store/data_folder.h"

namespace vl {
namespace {

bool isFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

// Resolves links and ".." so that paths can be compared part by part. The path need not exist in
// full; on an error it comes back unchanged.
std::filesystem::path absoluteOf(const std::filesystem::path& p) {
  std::error_code ec;
  auto abs = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
  return ec ? p : abs;
}

[[maybe_unused]] std::filesystem::path baseFolder() {
  char* base = SDL_GetBasePath();
  std::filesystem::path p = base ? std::filesystem::path(base) : std::filesystem::path();
  SDL_free(base);
  return p;
}

std::filesystem::path& rootSlot() {
  static std::filesystem::path root = []() -> std::filesystem::path {
#ifdef __ANDROID__
    // SDL_RWFromFile opens a relative path inside the APK's assets.
    return {};
#else
    const char* env = std::getenv("VORLANTO_RESOURCES");
    return Resources::findRoot(env ? env : "", baseFolder(), VORLANTO_DEFAULT_RESOURCES).value_or("");
#endif
  }();
  return root;
}

constexpr std::array<std::string_view, 1> kPicture{".png"};
constexpr std::array<std::string_view, 2> kModel{".glb", ".gltf"};
constexpr std::array<std::string_view, 2> kSound{".wav", ".flac"};
constexpr std::array<std::string_view, 1> kFont{".ttf"};

// Refuses empty paths, a leading slash (joining an absolute path would replace the root) and any
// segment that is exactly "..". So "a/../b" fails while "a..b" passes.
bool safeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  for (std::size_t start = 0; start <= path.size();) {
    const auto slash = path.find('/', start);
    const auto seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (seg == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// "a//b", "./a/b" and "a/./b" all name "a/b"; a trailing '/' goes too.
std::string normalPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t start = 0; start <= path.size();) {
    auto slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const auto seg = path.substr(start, slash - start);
    if (!seg.empty() && seg != ".") {
      if (!out.empty()) out += '/';
      out += seg;
    }
    start = slash + 1;
  }
  return out;
}

// The files of one resources folder, as its index lists them.
struct ResourceIndex {
  bool present = false;
  std::unordered_set<std::string> files;
  std::unordered_map<std::string, std::vector<std::string>> folders;  // folder -> file names in it
};

ResourceIndex readIndex(const std::filesystem::path& root) {
  ResourceIndex index;
#ifndef __ANDROID__
  // Only a phone's assets are an empty root; here it means none was found,
  // and the working folder's files are not the game's.
  if (root.empty()) return index;
#endif
  const std::string file = (root / std::string(Resources::kIndexFile)).string();
  // An empty index (an empty folder) reads as no bytes; it still exists.
  if (!resourceFileExists(file)) return index;
  index.present = true;
  const std::vector<std::uint8_t> bytes = readResourceFile(file);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (std::size_t start = 0; start < text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line that would leave the folder names no resource.
    if (!safeRelative(line)) continue;
    const std::string path = normalPath(line);
    if (path.empty() || !index.files.insert(path).second) continue;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    index.folders[folder].push_back(slash == std::string::npos ? path : path.substr(slash + 1));
  }
  return index;
}

// The index of the folder in use, read at its first lookup. A lookup may
// come from any thread, hence the lock; the value itself is shared and never
// changes.
struct IndexSlot {
  std::mutex mutex;
  std::shared_ptr<const ResourceIndex> index;
};

IndexSlot& indexSlot() {
  static IndexSlot slot;
  return slot;
}

std::shared_ptr<const ResourceIndex> currentIndex() {
  IndexSlot& slot = indexSlot();
  std::lock_guard lock(slot.mutex);
  if (!slot.index) slot.index = std::make_shared<const ResourceIndex>(readIndex(rootSlot()));
  return slot.index;
}

}  // namespace

std::optional<std::filesystem::path> Resources::findRoot(std::string_view variable,
                                                        const std::filesystem::path& executableFolder,
                                                        const std::filesystem::path& buildTree) {
  // A folder the player named is the only one tried: falling back behind
  // their back would hide a typo.
  if (!variable.empty()) {
    const std::filesystem::path named(variable);
    return isFolder(named) ? std::optional(absoluteOf(named)) : std::nullopt;
  }
  if (!executableFolder.empty()) {
    const auto installed = executableFolder / ".." / "share" / "vorlanto";
    if (isFolder(installed)) return absoluteOf(installed);
  }
  // The build tree serves only the programs built in it; an installed copy
  // never reads a checkout's files by accident.
  const auto tree = absoluteOf(buildTree);
  const auto exe = absoluteOf(executableFolder);
  const auto treeTop = tree.parent_path();
  const bool builtHere = executableFolder.empty() ||
                         std::mismatch(treeTop.begin(), treeTop.end(), exe.begin(), exe.end()).first == treeTop.end();
  if (builtHere && isFolder(tree)) return tree;
  return std::nullopt;
}

const std::filesystem::path& Resources::root() { return rootSlot(); }
bool Resources::found() { return currentIndex()->present; }

std::string Resources::problem() {
  if (found()) return {};
  const std::string index(kIndexFile);
#ifdef __ANDROID__
  return "the app's assets hold no " + index + ": the resources were not packed with it";
#else
  if (rootSlot().empty())
    return "cannot find the game's resources (set VORLANTO_RESOURCES to their folder, or install the game so that "
           "they sit in ../share/vorlanto beside the program)";
  return "the resources folder " + rootSlot().string() + " has no " + index +
         ", so it is not one the build wrote (point VORLANTO_RESOURCES at a build's resources folder or an "
         "installed share/vorlanto)";
#endif
}

void Resources::setRoot(std::filesystem::path folder) {
  rootSlot() = std::move(folder);
  IndexSlot& slot = indexSlot();
  std::lock_guard lock(slot.mutex);
  slot.index.reset();
}

std::span<const std::string_view> Resources::extensions(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::picture: return kPicture;
    case ResourceKind::model: return kModel;
    case ResourceKind::sound: return kSound;
    case ResourceKind::font: return kFont;
  }
  return {};
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path, ResourceKind kind) {
  if (!safeRelative(path)) return std::nullopt;
  const auto index = currentIndex();
  const std::string name = normalPath(path);
  if (name.empty()) return std::nullopt;
  for (std::string_view ext : extensions(kind)) {
    std::string file = name + std::string(ext);
    if (index->files.count(file)) return root() / file;
  }
  return std::nullopt;
}

std::vector<std::string> Resources::list(std::string_view folder, ResourceKind kind) {
  std::vector<std::string> names;
  if (!safeRelative(folder)) return names;
  const auto index = currentIndex();
  const auto it = index->folders.find(normalPath(folder));
  if (it == index->folders.end()) return names;
  const auto exts = extensions(kind);
  for (const std::string& file : it->second) {
    const auto dot = file.rfind('.');
    // A name that is all extension (".png") has no stem to address it by.
    if (dot == std::string::npos || dot == 0) continue;
    if (std::find(exts.begin(), exts.end(), std::string_view(file).substr(dot)) == exts.end()) continue;
    names.push_back(file.substr(0, dot));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (auto& n : names) n = std::string(folder) + "/" + n;
  return names;
}

}  // namespace vl
