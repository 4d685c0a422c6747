#pragma once
// Resources by path: the game's generated models, pictures, sounds and fonts.
//
// A resource path has no extension and uses '/' ("3D/Meshes/0/2",
// "items0/03", "Promos/7Ad"). On disk it is the path plus the extension of its
// kind inside the resources folder: pictures ".png", models ".glb", sounds
// ".wav" (or ".flac"), fonts ".ttf". The folder is, in order: the one
// VORLANTO_RESOURCES names; "../share/vorlanto" beside the executable (an
// installed game); the build tree's "resources" for programs built there.
//
// Which files exist comes from the folder's index, "index.txt": every file
// of the folder, one '/'-separated path a line, written by the build after
// the generators have run and installed with the folder. It is read once
// through readResourceFile (resource_reader.h), like every other resource,
// because a phone's assets can be opened but not listed; the desktop answers
// from the same index so that a file missing from it shows here first. A
// folder without an index is not a resources folder: the game says so and
// stops (problem()). Paths that leave the folder ("../x", "/etc/x") are never
// resources; "a//b" and "./a/b" name "a/b".
//
// Loading goes through a `ResourceCache<T>` per kind: the first request of a
// path runs the kind's loader, later requests share the result. A failed load
// is remembered as an empty value with one "[Resources] ..." log line, so a
// missing picture costs one look-up and never a crash.
//
// Folder listings ("items0", "catagory") come in natural order (digit runs
// compare as numbers: "2" before "10"), the order the game shows them in.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/os/log.h"

namespace vl {

enum class ResourceKind { picture, model, sound, font };

class Resources {
 public:
  static constexpr std::string_view kIndexFile = "index.txt";

  // The folder in use (absolute); empty when none was found, and on a phone,
  // where paths relative to the APK's assets are the resources.
  static const std::filesystem::path& root();
  // False when the folder in use has no index: the game cannot run.
  static bool found();
  // Why the game cannot run, in one sentence for the player; empty when found().
  static std::string problem();
  // The lookup behind root(): `variable` is VORLANTO_RESOURCES ("" when
  // unset), `executableFolder` the folder holding the program, `buildTree`
  // the build's resources folder. Nothing when none of them applies.
  static std::optional<std::filesystem::path> findRoot(std::string_view variable,
                                                       const std::filesystem::path& executableFolder,
                                                       const std::filesystem::path& buildTree);
  // Makes `folder` the one in use and reads its index anew (the next lookup).
  static void setRoot(std::filesystem::path folder);

  // The file that holds `path` as `kind`, when the index lists it.
  static std::optional<std::filesystem::path> locate(std::string_view path, ResourceKind kind);
  // Resource paths of every `kind` file the index lists directly in `folder`
  // (each as `folder` + "/" + name), in natural order.
  static std::vector<std::string> list(std::string_view folder, ResourceKind kind);
  static std::span<const std::string_view> extensions(ResourceKind kind);
};

template <class T>
class ResourceCache {
 public:
  using Loader = std::function<T(const std::filesystem::path& file)>;
  ResourceCache(ResourceKind kind, Loader loader) : kind_(kind), loader_(std::move(loader)) {}

  // Never null; an empty T when the resource is missing or fails to load
  // (the loader signals failure by returning an empty value).
  std::shared_ptr<const T> get(std::string_view path) {
    const std::string key(path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::shared_ptr<const T> value;
    if (auto file = Resources::locate(path, kind_)) {
      value = std::make_shared<const T>(loader_(*file));
    } else {
      // An empty path asks for nothing (a picture whose sprite comes later).
      if (!key.empty()) log::warn("Resources", "missing " + key);
      value = std::make_shared<const T>();
    }
    cache_.emplace(key, value);
    return value;
  }
  bool contains(std::string_view path) const { return cache_.count(std::string(path)) != 0; }
  // Stores a value loaded elsewhere (for example on worker threads); a path
  // already held keeps what it has, so every holder shares one value.
  void insert(std::string_view path, std::shared_ptr<const T> value) {
    cache_.emplace(std::string(path), std::move(value));
  }
  void clear() { cache_.clear(); }
  // Drops every value that `drop(path, value)` picks; returns how many went.
  template <class Drop>
  std::size_t eraseIf(Drop drop) {
    return std::erase_if(cache_, [&](const auto& entry) { return drop(entry.first, entry.second); });
  }
  std::size_t size() const { return cache_.size(); }

 private:
  ResourceKind kind_;
  Loader loader_;
  std::unordered_map<std::string, std::shared_ptr<const T>> cache_;
};

}  // namespace vl
