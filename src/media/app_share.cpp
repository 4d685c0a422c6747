/*
 * Turns a picture into PNG files in the data folder and opens the share sheet on them. Every path
 * has the same shape: the frame thread fixes the file names, a background task encodes or writes,
 * and the task's completion, back on the component, starts a routine that makes the request.
 * Screenshot, ShareScreenshotWithText and Save_Screenshot differ in where the picture comes from
 * and which files they write. beginShare has to run before a request that carries the store link,
 * because it fills the url that delayedShare reads.
 */
#include "media/app_share.h"

#include "media/local_time.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <memory>

#include "platform/os/app_info.h"
#include "platform/os/log.h"
#include "platform/ui/screen.h"
#include "platform/gfx/async_readback.h"
#include "platform/os/services.h"
#include "platform/os/share_sheet.h"
#include "platform/core/tasks.h"

namespace vl {
namespace {

constexpr float kHideSeconds = 0.5f;
constexpr float kFileCheckSeconds = 0.05f;
constexpr std::string_view kQuote = "Color is a power which directly influences the soul.\n";
constexpr std::string_view kImageSubject = "Vorlanto";
constexpr std::string_view kImageBody = "Create Your Own Vorlanto!";

#ifdef _WIN32
constexpr bool kColonsInNames = false;
#else
constexpr bool kColonsInNames = true;
#endif

// "yyyyMMddHHmmss" of a dated name's stamp ("dd-MM-yyyy_HH:mm:ss", or with
// '-' for ':'), which sorts as time does; nullopt for any other name.
std::optional<std::string> stampOrder(std::string_view stamp) {
  // The form doubles as a mask: its letters stand for digits, '-' and '_' must match exactly, and
  // ':' also accepts '-', so both spellings of a dated name pass. Only the shape is checked, not
  // whether the day or hour is in range.
  constexpr std::string_view form = "dd-MM-yyyy_HH:mm:ss";
  if (stamp.size() != form.size()) return std::nullopt;
  for (std::size_t i = 0; i < form.size(); ++i) {
    const char c = stamp[i];
    const bool ok = form[i] == ':' ? (c == ':' || c == '-')
                    : (form[i] == '-' || form[i] == '_') ? c == form[i]
                                                          : (c >= '0' && c <= '9');
    if (!ok) return std::nullopt;
  }
  std::string order;
  // Picks year, month, day, hour, minute and second by offset and length, so comparing text
  // compares time: "31-12-2030_23:59:58" becomes "20301231235958".
  for (auto [at, n] : {std::pair{6, 4}, {3, 2}, {0, 2}, {11, 2}, {14, 2}, {17, 2}}) order += stamp.substr(at, n);
  return order;
}

}  // namespace

// beginShare invokes "temp" by name, so that string and this binding must stay the same.
AppShare::AppShare() {
  bind("Screenshot", [this] { Screenshot(); });
  bind("temp", [this] { temp(); });
  bind("Clear_SavedScreenShots", [this] { Clear_SavedScreenShots(); });
}

int AppShare::width() const { return screen().width; }
int AppShare::height() const { return screen().height; }

std::string AppShare::timeStamp(std::chrono::system_clock::time_point time) {
  return localTimeText(time, "%d-%m-%Y_%H:%M:%S");
}

std::string AppShare::safeStamp(std::string stamp) {
  for (char& c : stamp)
    if (c == ':') c = '-';
  return stamp;
}

void AppShare::Screenshot() {
  // The picture is this frame's, copied back without the frame waiting; it
  // arrives a frame or two later, encoded by the worker from the read-back's
  // own buffer, so no copy of the screen is made on the way. The objects
  // hide from this frame's end on.
  Ref<AppShare> self = this;
  // Two results meet in the completion below: the worker fills png, and GetScreenshot fills files
  // at the end of this frame. Shared ownership keeps both alive even when the component goes
  // first, in which case self is null and nothing is shared.
  auto files = std::make_shared<std::optional<SharedFiles>>();
  auto png = std::make_shared<std::vector<std::byte>>();
  requestScreenRows([png](std::span<const std::uint8_t> rows, int w, int h) { *png = pngOfRows(rows, w, h); },
                    [self, files, png](bool ok) {
                      if (!ok) png->clear();
                      if (AppShare* share = self.get()) share->shareCapture(std::move(*png), std::move(*files));
                    });
  startRoutine(GetScreenshot(files));
}

// The pointer is taken by value because a coroutine keeps its by-value parameters across a wait,
// while a reference could dangle.
Routine AppShare::GetScreenshot(std::shared_ptr<std::optional<SharedFiles>> files) {
  co_await endOfFrame();
  beginShare();
  *files = sharedFiles();
}

// Needs both halves: an empty png means the read-back failed, and missing files mean the names
// were never taken.
void AppShare::shareCapture(std::vector<std::byte> png, std::optional<SharedFiles> files) {
  if (png.empty() || !files) {
    log::warn("AppShare", "no picture of the screen came back; nothing is shared");
    return;
  }
  // One encoding for both files, and both requests in the same frame: the
  // dated copy is only written when "screenshot.png" was.
  runTask(
      *this,
      [png = std::move(png), files = std::move(*files)]() mutable {
        const bool shared = writeShared(files, png);
        // The second string is empty when the dated copy was skipped or neither of its names could
        // be written; the completion then makes only the first request.
        return std::pair(shared, shared ? writeDated(files, png) : std::string());
      },
      [this](const std::pair<bool, std::string>& written) {
        if (!written.first) return;
        startRoutine(delayedShare(ScreenshotName));
        if (!written.second.empty()) startRoutine(DelayedShare_Image(written.second));
      });
}

// The clock is read once, so the dated and the safe name carry the same second. Without colons in
// names the two are equal, which tells writeDated that there is no second name to try.
AppShare::SharedFiles AppShare::sharedFiles() const {
  const std::string stamp = timeStamp(now());
  return {dataFolder(), ScreenshotName, (kColonsInNames ? stamp : safeStamp(stamp)) + "_" + ScreenshotName,
          safeStamp(stamp) + "_" + ScreenshotName};
}

std::vector<std::byte> AppShare::pngOf(const gfx::Image& picture) {
  // The fastest level: the encoding runs in the background, and files a
  // third larger are fine for a share.
  gfx::PngOptions options;
  options.compressionLevel = 1;
  const std::vector<uint8_t> png = gfx::encodePng(picture, options);
  std::vector<std::byte> bytes(png.size());
  std::memcpy(bytes.data(), png.data(), png.size());
  return bytes;
}

std::vector<std::byte> AppShare::pngOfRows(std::span<const std::uint8_t> bottomUp, int width, int height) {
  gfx::PngOptions options;
  options.compressionLevel = 1;  // as pngOf
  // The rows come bottom first; the encoder has to be told, or the picture would be upside down.
  const std::vector<uint8_t> png = gfx::encodePngRows(bottomUp, width, height, gfx::RowOrder::bottomUp, options);
  std::vector<std::byte> bytes(png.size());
  std::memcpy(bytes.data(), png.data(), png.size());
  return bytes;
}

bool AppShare::writeShared(SharedFiles& files, std::span<const std::byte> png) {
  // Removing the old file first means a failed write leaves no earlier picture under this name
  // that a request could pick up.
  if (files.folder.exists(files.shared)) files.folder.removeFile(files.shared);
  if (png.empty() || !files.folder.writeFile(files.shared, png)) {
    log::warn("AppShare", "could not write " + files.shared + "; the share ends here");
    return false;
  }
  return true;
}

std::string AppShare::writeDated(SharedFiles& files, std::span<const std::byte> png) {
  if (png.empty()) return {};
  std::string written = files.dated;
  if (!files.folder.writeFile(files.dated, png)) {
    if (files.safe == files.dated || !files.folder.writeFile(files.safe, png)) {
      log::warn("AppShare", "could not write the dated copy " + files.dated);
      return {};
    }
    log::info("AppShare", "the file system refused '" + files.dated + "'; wrote '" + files.safe + "' instead");
    written = files.safe;
  }
  // Trims with the name really written, colons or not, so the new copy is the one spared.
  trimSavedScreenShots(files.folder, written, files.shared);
  return written;
}

void AppShare::beginShare() {
  for (const Ref<GameObject>& o : DeactiveObject)
    if (o) o->setActive(false);
  invoke("temp", kHideSeconds);
  url = storeListingUrl();
}

void AppShare::ShareScreenshotWithText(const gfx::Image* texture) {
  beginShare();
  SharedFiles files = sharedFiles();
  if (!texture) {
    // The screen of this frame, drawn without the objects just hidden; it
    // is written once it is back, and shared once written.
    Ref<AppShare> self = this;
    requestScreenReadback([self, files](gfx::Image picture) {
      if (AppShare* share = self.get()) share->writeAndShare(std::move(picture), files);
    });
    return;
  }
  // The picture is passed on by value, so the background job doesn't hold the caller's pointer.
  writeAndShare(*texture, std::move(files));
}

void AppShare::writeAndShare(gfx::Image picture, SharedFiles files) {
  if (!picture.isValid()) {
    log::warn("AppShare", "no picture to share");
    return;
  }
  runTask(
      *this, [picture = std::move(picture), files = std::move(files)]() mutable { return writeShared(files, pngOf(picture)); },
      [this](bool written) {
        if (written) startRoutine(delayedShare(ScreenshotName));
      });
}

// The name is a by-value parameter so that it outlives the waits. The file is checked before the
// first wait, so one that exists is shared without delay, and url is read only at that point.
Routine AppShare::delayedShare(std::string screenShotPath) {
  while (!dataFolder().exists(screenShotPath)) co_await waitSeconds(kFileCheckSeconds);
  share({dataFolder().pathOf(screenShotPath), productName(), std::string(kQuote) + url + "\n"});
}

// Hides nothing and leaves url alone, since Share_Image sends no store link. The older copies are
// still trimmed, through writeDated.
void AppShare::Save_Screenshot(const gfx::Image& screenshot) {
  SharedFiles files = sharedFiles();
  runTask(
      *this, [picture = screenshot, files]() mutable { return writeDated(files, pngOf(picture)); },
      [this](const std::string& dated) {
        if (!dated.empty()) startRoutine(DelayedShare_Image(dated));
      });
}

Routine AppShare::DelayedShare_Image(std::string screenShotPath) {
  while (!dataFolder().exists(screenShotPath)) co_await waitSeconds(kFileCheckSeconds);
  Share_Image(screenShotPath);
}

void AppShare::Share_Image(const std::string& screenShotPath) {
  share({dataFolder().pathOf(screenShotPath), std::string(kImageSubject), std::string(kImageBody)});
}

void AppShare::temp() {
  for (const Ref<GameObject>& o : DeactiveObject)
    if (o) o->setActive(true);
}

void AppShare::Clear_SavedScreenShots() {
  DataFolder& folder = dataFolder();
  for (const std::string& name : folder.listFiles("", "*.png")) folder.removeFile(name);
}

void AppShare::trimSavedScreenShots(DataFolder& folder, const std::string& keep, const std::string& shotName) {
  const std::string suffix = "_" + shotName;
  std::vector<std::pair<std::string, std::string>> older;  // (time order, name)
  for (std::string& name : folder.listFiles("", "*" + suffix)) {
    if (name == keep) continue;
    // The listing pattern guarantees the suffix, so the subtraction can't go below zero. Names
    // whose front part is no time stamp are passed over and so never removed.
    if (auto order = stampOrder(std::string_view(name).substr(0, name.size() - suffix.size())))
      older.emplace_back(std::move(*order), std::move(name));
  }
  constexpr std::size_t kOthers = kKeptCopies - 1;  // beside the one just written
  if (older.size() <= kOthers) return;
  // Descending order puts the newest first. With kKeptCopies at 3, kOthers is 2: of four older
  // copies, indexes 0 and 1 stay and 2 and 3 are removed.
  std::sort(older.begin(), older.end(), std::greater<>());
  for (std::size_t i = kOthers; i < older.size(); ++i) folder.removeFile(older[i].second);
}

}  // namespace vl
