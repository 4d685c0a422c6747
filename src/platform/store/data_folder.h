#pragma once
// The per-user writable data folder: saved 2D designs, shared screenshots and
// the preference database live here, nowhere else.
//
// Where: `$XDG_DATA_HOME/vorlanto`, else `$HOME/.local/share/vorlanto`, unless
// the app names a folder (`--data-dir DIR`). The folder is created when the
// DataFolder is made; if that fails the DataFolder is not valid and every
// operation fails.
//
// Rules of use:
// - Every path given to an operation is relative to the folder ("SavedShoes/3.png").
//   Absolute paths and ".." steps that climb out of the folder are refused
//   (logged, nothing touched). A ".." that stays inside ("a/../b") is fine.
// - Nothing throws. A file error returns false or an empty optional and writes
//   a "[DataFolder] ..." warning to the log.
// - writeFile replaces a file atomically: the bytes go to a hidden temporary
//   file in the same folder, are synced to disk and then renamed over the
//   old file, so a crash leaves either the old file or the new one. Missing
//   parent folders are created. The temporary file a killed writer left for
//   the same file goes at the next write of it.
// - listFiles gives the names (not paths) of the regular files of a folder
//   whose name matches a pattern, in natural order: digit runs compare as
//   numbers, so "9.png" comes before "10.png"; other characters compare byte
//   by byte. Hidden files (a leading '.', such as unfinished writes) are never
//   listed.
// - A FileStamp tells one version of a file from another: its size, its
//   modification time and its file number. A file put in place by
//   writeFile is always a new file number, so a replacement never passes
//   for the file it replaced, even at the same size in the same instant.
// - Used from the frame thread; separate DataFolder objects on one root may be
//   used from separate threads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t fileNumber = 0;
  bool operator==(const FileStamp&) const = default;
};

enum class RemoveIfSame { removed, changed, missing, failed };

class DataFolder {
 public:
  // The folder the game uses when no folder is named.
  static std::filesystem::path defaultRoot();

  DataFolder() : DataFolder(std::filesystem::path{}) {}
  // An empty root means defaultRoot().
  explicit DataFolder(std::filesystem::path root);

  bool isValid() const { return valid_; }

  // The folder itself, without a trailing '/': the game writes
  // persistentDataPath() + "/SavedShoes/" + name.
  const std::string& root() const { return root_; }
  const std::string& persistentDataPath() const { return root_; }

  // root() + "/" + rel, for showing a file to other programs (the share
  // sheet). Empty when rel is refused.
  std::string pathOf(std::string_view rel) const;

  // Creates the folder and its parents; true when it exists afterwards.
  bool createFolder(std::string_view rel);

  // Names of the regular files in `relFolder` ("" for the root) that match
  // `pattern`, where '*' stands for any run of characters and '?' for one.
  // A missing folder gives an empty list.
  std::vector<std::string> listFiles(std::string_view relFolder, std::string_view pattern = "*") const;

  // The bytes, and with `stamp` the stamp of the very version they came from.
  std::optional<std::vector<std::byte>> readFile(std::string_view rel, FileStamp* stamp = nullptr) const;
  // The file's stamp now; nullopt when it is missing or refused.
  std::optional<FileStamp> stampOf(std::string_view rel) const;
  bool writeFile(std::string_view rel, std::span<const std::byte> bytes);
  bool writeFile(std::string_view rel, std::string_view text) {
    return writeFile(rel, std::as_bytes(std::span(text.data(), text.size())));
  }

  // True when the file was there and is gone. A missing file gives false
  // without a warning (a design sold twice is not an error).
  bool removeFile(std::string_view rel);

  // Removes the file only while it is still the version `expected` names:
  // a file that was replaced since keeps its new content (changed).
  RemoveIfSame removeFileIfSame(std::string_view rel, const FileStamp& expected);

  bool exists(std::string_view rel) const;

 private:
  // The full path for rel, or nullopt (with a warning) when rel is refused.
  std::optional<std::filesystem::path> resolve(std::string_view rel, std::string_view action) const;

  std::string root_;
  bool valid_ = false;
};

// Natural order of two names (see listFiles): true when a comes first.
bool naturalLess(std::string_view a, std::string_view b);

// '*' and '?' matching of a whole name.
bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace vl
