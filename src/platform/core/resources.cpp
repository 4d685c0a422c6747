#include "platform/core/resources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

#include <SDL2/SDL.h>

#include "platform/store/data_folder.h"

namespace vl {
namespace {

bool isFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

std::filesystem::path absoluteOf(const std::filesystem::path& p) {
  std::error_code ec;
  auto abs = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
  return ec ? p : abs;
}

std::filesystem::path baseFolder() {
  char* base = SDL_GetBasePath();
  std::filesystem::path p = base ? std::filesystem::path(base) : std::filesystem::path();
  SDL_free(base);
  return p;
}

std::filesystem::path& rootSlot() {
  static std::filesystem::path root = [] {
    const char* env = std::getenv("VORLANTO_RESOURCES");
    return Resources::findRoot(env ? env : "", baseFolder(), VORLANTO_DEFAULT_RESOURCES).value_or("");
  }();
  return root;
}

constexpr std::array<std::string_view, 1> kPicture{".png"};
constexpr std::array<std::string_view, 2> kModel{".glb", ".gltf"};
constexpr std::array<std::string_view, 2> kSound{".wav", ".flac"};
constexpr std::array<std::string_view, 1> kFont{".ttf"};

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
bool Resources::found() { return isFolder(rootSlot()); }
void Resources::setRoot(std::filesystem::path folder) { rootSlot() = std::move(folder); }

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
  for (std::string_view ext : extensions(kind)) {
    std::filesystem::path file = root() / (std::string(path) + std::string(ext));
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

std::vector<std::string> Resources::list(std::string_view folder, ResourceKind kind) {
  std::vector<std::string> names;
  if (!safeRelative(folder)) return names;
  std::error_code ec;
  const auto exts = extensions(kind);
  for (const auto& entry : std::filesystem::directory_iterator(root() / std::string(folder), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string ext = entry.path().extension().string();
    if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
    names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (auto& n : names) n = std::string(folder) + "/" + n;
  return names;
}

}  // namespace vl
