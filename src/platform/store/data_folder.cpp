/*
 * Keeps an app's files under one root folder, addressed by relative paths. Each method that takes
 * such a path first sends it through `resolve()`, which refuses paths that climb out and fails
 * when the root could not be set up; the file system is asked only after that. Failures come back
 * as false, an empty value or a status. Writes go to a temporary file that is then renamed over
 * the real one, and a `FileStamp` taken while reading lets a caller later remove the file only if
 * it is still the same. The free functions at the end filter and order the names that
 * `listFiles()` returns.
 */
#include "platform/store/data_folder.h"

#include "platform/os/log.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vl {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "DataFolder";

// Gives lines such as "write 'a/b' failed: No space left on device".
void warn(std::string_view action, std::string_view rel, std::string_view why) {
  std::string line;
  line.append(action).append(" '").append(rel).append("' failed: ").append(why);
  log::warn(kTag, line);
}

std::string errnoText(int err) { return std::strerror(err); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Closes a POSIX descriptor on every way out.
struct FileDescriptor {
  // -1 means there is nothing to close. Copying is deleted because two owners would close the same
  // number twice.
  int fd = -1;
  explicit FileDescriptor(int value) : fd(value) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  bool isValid() const { return fd >= 0; }
  // Closing reports late write errors (NFS, quota), so a writer checks it.
  int release() {
    const int result = ::close(fd);
    // Cleared even when closing failed, so the destructor does not close the number again; another
    // thread may have been given it by then.
    fd = -1;
    return result;
  }
};

// `write` may take fewer bytes than offered: if 4096 of 10000 go out, the loop goes on with the
// remaining 5904. An interrupted call is repeated. On false, `errno` still holds the reason for
// the caller.
bool writeAll(int fd, const std::byte* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

#if defined(__ANDROID__) || !defined(__linux__)
namespace {

// SDL's per-app folder: the app's internal storage on Android, the user's
// application data elsewhere. Empty when SDL cannot name one.
fs::path prefFolder() {
  // SDL hands over ownership of the string, so it is copied into the path before it is freed. It
  // is null on failure, which `SDL_free` accepts.
  char* pref = SDL_GetPrefPath("", "vorlanto");
  fs::path p = pref ? fs::path(pref) : fs::path();
  SDL_free(pref);
  return p;
}

}  // namespace
#endif

fs::path DataFolder::defaultRoot() {
#if defined(__ANDROID__) || !defined(__linux__)
  // No XDG folders here: the system says where an app keeps its files.
  if (fs::path pref = prefFolder(); !pref.empty()) return pref;
#endif
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return fs::path(xdg) / "vorlanto";
  }
  // An empty HOME counts as unset; otherwise the data would end up in a path relative to the
  // current folder.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return fs::path(home) / ".local" / "share" / "vorlanto";
  }
  log::warn(kTag, "neither XDG_DATA_HOME nor HOME is set; using ./vorlanto-data");
  // A relative path, which the constructor makes absolute against the current folder.
  return fs::path("vorlanto-data");
}

DataFolder::DataFolder(fs::path root) {
  if (root.empty()) root = defaultRoot();
  std::error_code ec;
  fs::path absolute = fs::absolute(root, ec);
  if (ec) absolute = root;
  // Normalizing and cutting trailing slashes gives the root one spelling: "/data/app/" becomes
  // "/data/app", while "/" itself stays. `writeFile()` compares against this text to recognize the
  // root.
  absolute = absolute.lexically_normal();
  root_ = absolute.string();
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();

  fs::create_directories(root_, ec);
  // What is on disk decides, not the result of creating it: a folder that already existed is fine,
  // a plain file of that name is not. An object left invalid can still be called; `resolve()` then
  // refuses each path.
  valid_ = fs::is_directory(root_, ec);
  if (!valid_) warn("create data folder", root_, ec ? ec.message() : "not a folder");
}

std::optional<fs::path> DataFolder::resolve(std::string_view rel, std::string_view action) const {
  if (!valid_) {
    warn(action, rel, "the data folder is not available");
    return std::nullopt;
  }
  // The system calls read the path as a C string and would stop at the NUL, so they would act on a
  // shorter path than the one checked here.
  if (rel.find('\0') != std::string_view::npos) {
    warn(action, rel, "the path holds a NUL character");
    return std::nullopt;
  }
  if (!rel.empty() && rel.front() == '/') {
    warn(action, rel, "absolute paths are refused");
    return std::nullopt;
  }
  // Walk the steps lexically so "a/../b" stays allowed while anything that
  // climbs above the root is refused before the file system is asked.
  std::vector<std::string_view> steps;
  std::size_t start = 0;
  // For "a/../b" the steps are [a], [], [b], giving root/b; for "a/../../b" the second ".." finds
  // no step left and is refused. Empty and "." steps are dropped, so "a//./b" means a/b and an
  // empty path means the root itself.
  while (start <= rel.size()) {
    std::size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    const std::string_view step = rel.substr(start, end - start);
    if (step == "..") {
      if (steps.empty()) {
        warn(action, rel, "the path leaves the data folder");
        return std::nullopt;
      }
      steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  fs::path path(root_);
  for (std::string_view step : steps) path /= fs::path(std::string(step));
  return path;
}

// Only names the place; nothing needs to exist there. A refused path gives an empty string.
std::string DataFolder::pathOf(std::string_view rel) const {
  const auto path = resolve(rel, "name");
  return path ? path->string() : std::string();
}

bool DataFolder::createFolder(std::string_view rel) {
  const auto path = resolve(rel, "create folder");
  if (!path) return false;
  std::error_code ec;
  fs::create_directories(*path, ec);
  // Succeeds as well when the folder was already there.
  if (fs::is_directory(*path, ec)) return true;
  warn("create folder", rel, ec ? ec.message() : "a file of that name exists");
  return false;
}

std::vector<std::string> DataFolder::listFiles(std::string_view relFolder,
                                               std::string_view pattern) const {
  std::vector<std::string> names;
  const auto folder = resolve(relFolder, "list");
  if (!folder) return names;
  std::error_code ec;
  // A folder that does not exist is an empty list, without a warning.
  if (!fs::is_directory(*folder, ec)) return names;
  fs::directory_iterator it(*folder, ec);
  if (ec) {
    warn("list", relFolder, ec.message());
    return names;
  }
  for (const fs::directory_entry& entry : it) {
    std::string name = entry.path().filename().string();
    // Names starting with a dot are left out, which also hides the temporary files of
    // `writeFile()`.
    if (name.empty() || name.front() == '.') continue;
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    if (matchesPattern(name, pattern)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
  return names;
}

namespace {
// Size, modification time in nanoseconds (5 s and 7 ns give 5000000007) and inode. The inode tells
// a rewrite of equal size and time apart: `writeFile()` creates the new file while the old one
// still exists, so the two cannot share one.
FileStamp stampFrom(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(info.st_ino)};
}
}  // namespace

std::optional<FileStamp> DataFolder::stampOf(std::string_view rel) const {
  const auto path = resolve(rel, "stamp");
  if (!path) return std::nullopt;
  struct stat info {};
  // Missing files, folders and other non-regular files give no stamp, and no warning.
  if (::stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return stampFrom(info);
}

RemoveIfSame DataFolder::removeFileIfSame(std::string_view rel, const FileStamp& expected) {
  const auto path = resolve(rel, "remove");
  if (!path) return RemoveIfSame::failed;
  struct stat info {};
  if (::stat(path->c_str(), &info) != 0) return errno == ENOENT ? RemoveIfSame::missing : RemoveIfSame::failed;
  // Something that is not a regular file counts as changed too, and is kept.
  if (!S_ISREG(info.st_mode) || !(stampFrom(info) == expected)) {
    log::info(kTag, "remove '" + std::string(rel) + "': the file was replaced, kept");
    return RemoveIfSame::changed;
  }
  if (::unlink(path->c_str()) == 0) return RemoveIfSame::removed;
  // The file went away after the check above, which is reported as missing rather than as a
  // failure.
  if (errno == ENOENT) return RemoveIfSame::missing;
  warn("remove", rel, errnoText(errno));
  return RemoveIfSame::failed;
}

std::optional<std::vector<std::byte>> DataFolder::readFile(std::string_view rel, FileStamp* stamp) const {
  const auto path = resolve(rel, "read");
  if (!path) return std::nullopt;
  FileDescriptor file(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.isValid()) {
    warn("read", rel, errnoText(errno));
    return std::nullopt;
  }
  struct stat info {};
  // Asks the open descriptor, not the path: if the file is replaced meanwhile, stamp and bytes
  // still belong to the same file.
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    warn("read", rel, "not a regular file");
    return std::nullopt;
  }
  if (stamp) *stamp = stampFrom(info);
  std::vector<std::byte> bytes;
  // The size only reserves room; the loop reads until `read` returns 0. A file of 40000 bytes
  // arrives as 16384, 16384 and 7232. An empty file gives an empty vector, not nullopt.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::byte chunk[16384];
  for (;;) {
    const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      warn("read", rel, errnoText(errno));
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

bool DataFolder::writeFile(std::string_view rel, std::span<const std::byte> bytes) {
  const auto path = resolve(rel, "write");
  if (!path) return false;
  // An empty path or "." resolves to the root.
  if (path->string() == root_) {
    warn("write", rel, "the data folder itself is not a file");
    return false;
  }
  const fs::path parent = path->parent_path();
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (!fs::is_directory(parent, ec)) {
    warn("write", rel, "its folder cannot be created");
    return false;
  }

  // A writer that was killed before its rename left its temporary file;
  // this process's own ("-PID-") may still be in flight on another thread.
  const std::string tempPrefix = "." + path->filename().string() + ".tmp-";
  // For "save.json" and process 47 this is ".save.json.tmp-47-". The closing dash keeps process 47
  // from taking files of process 4711 for its own.
  const std::string ours = tempPrefix + std::to_string(::getpid()) + "-";
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(tempPrefix, 0) == 0 && name.rfind(ours, 0) != 0) {
      std::error_code gone;
      fs::remove(it->path(), gone);
    }
  }
  ec.clear();

  // Gives two threads writing the same name a temporary file each.
  static std::atomic<unsigned> counter{0};
  const std::string tempName = ours + std::to_string(counter++);
  // In the same folder as the target, because a rename cannot cross file systems.
  const fs::path temp = parent / tempName;

  // `O_EXCL` makes the open fail rather than reuse a file that is already there.
  FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!file.isValid()) {
    warn("write", rel, errnoText(errno));
    return false;
  }
  // The rename only happens once the bytes are on disk; otherwise a crash
  // right after it could leave an empty file under the real name.
  bool ok = writeAll(file.fd, bytes.data(), bytes.size());
  // Saved at once: the close and unlink below may overwrite `errno`.
  int err = ok ? 0 : errno;
  if (ok && ::fsync(file.fd) != 0) {
    ok = false;
    err = errno;
  }
  // `release()` stands first so that the file is closed even after a failed write; the test of
  // `ok` keeps the earlier error.
  if (file.release() != 0 && ok) {
    ok = false;
    err = errno;
  }
  // The rename swaps the files in one step, so a reader opens either the old contents or the new,
  // never a part. If anything failed before it, the old file is untouched.
  if (ok && ::rename(temp.c_str(), path->c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    warn("write", rel, errnoText(err));
    return false;
  }
  // Syncing the folder makes the rename itself survive a power cut.
  FileDescriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new file is already in place, so a failure here does not turn the result into false.
  if (folder.isValid()) ::fsync(folder.fd);
  return true;
}

// False means either that there was no such file or that removing it failed; only the second is
// logged as a warning.
bool DataFolder::removeFile(std::string_view rel) {
  const auto path = resolve(rel, "remove");
  if (!path) return false;
  if (::unlink(path->c_str()) == 0) return true;
  if (errno == ENOENT) {
    log::debug(kTag, "remove '" + std::string(rel) + "': no such file");
    return false;
  }
  warn("remove", rel, errnoText(errno));
  return false;
}

bool DataFolder::exists(std::string_view rel) const {
  const auto path = resolve(rel, "look up");
  if (!path) return false;
  std::error_code ec;
  // Folders count too, and an error while looking gives false.
  return fs::exists(*path, ec);
}

bool naturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      // Compares whole runs of digits as numbers, without converting them, so no length can
      // overflow. "level2" comes before "level10" because one digit is fewer than two; runs of
      // equal length compare as text. "007" is cut to "7", and "000" keeps its last zero.
      std::size_t iEnd = i, jEnd = j;
      while (iEnd < a.size() && isDigit(a[iEnd])) ++iEnd;
      while (jEnd < b.size() && isDigit(b[jEnd])) ++jEnd;
      // Leading zeros do not change a number's value.
      std::size_t iSig = i, jSig = j;
      while (iSig + 1 < iEnd && a[iSig] == '0') ++iSig;
      while (jSig + 1 < jEnd && b[jSig] == '0') ++jSig;
      const std::size_t iLen = iEnd - iSig, jLen = jEnd - jSig;
      if (iLen != jLen) return iLen < jLen;
      const int order = a.substr(iSig, iLen).compare(b.substr(jSig, jLen));
      if (order != 0) return order < 0;
      i = iEnd;
      j = jEnd;
      continue;
    }
    // Compared as unsigned, so bytes above 127 sort after ASCII whether or not `char` is signed.
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  // One name has run out: the one with less left comes first, so "a" goes before "ab".
  if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
  // Names equal as numbers ("01" and "1") still need one fixed order.
  return a < b;
}

// '?' stands for one character, '*' for any run, even an empty one; the whole name must match.
// Only the latest star is remembered, since letting an earlier one take more could not help.
bool matchesPattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::string_view::npos) {
      // A mismatch lets the star swallow one more character and retries from there. With "a.b.png"
      // and "*.png", the '.' at index 1 fits but 'b' is not 'p', so matching resumes at index 2
      // and succeeds from the second '.'.
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over means no match: "a" does not match "a?".
  return p == pattern.size();
}

}  // namespace vl
