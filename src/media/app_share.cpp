#include "media/app_share.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <memory>

#include "platform/os/app_info.h"
#include "platform/os/log.h"
#include "platform/ui/screen.h"
#include "platform/gfx/screenshot.h"
#include "platform/os/services.h"
#include "platform/os/share_sheet.h"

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
  for (auto [at, n] : {std::pair{6, 4}, {3, 2}, {0, 2}, {11, 2}, {14, 2}, {17, 2}}) order += stamp.substr(at, n);
  return order;
}

}  // namespace

AppShare::AppShare() {
  bind("Screenshot", [this] { Screenshot(); });
  bind("temp", [this] { temp(); });
  bind("Clear_SavedScreenShots", [this] { Clear_SavedScreenShots(); });
}

int AppShare::width() const { return screen().width; }
int AppShare::height() const { return screen().height; }

std::string AppShare::timeStamp(std::chrono::system_clock::time_point time) {
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%Y_%H:%M:%S", &local);
  return text;
}

std::string AppShare::safeStamp(std::string stamp) {
  for (char& c : stamp)
    if (c == ':') c = '-';
  return stamp;
}

void AppShare::Screenshot() { startRoutine(GetScreenshot()); }

Routine AppShare::GetScreenshot() {
  // The screen is read once this frame has been drawn completely.
  auto shot = std::make_shared<std::optional<gfx::Image>>();
  requestScreenCapture([shot](gfx::Image image) { *shot = std::move(image); });
  co_await endOfFrame();
  if (!*shot || !(*shot)->isValid()) {
    log::warn("AppShare", "no picture of the screen came back; nothing is shared");
    co_return;
  }
  const gfx::Image picture = std::move(**shot);
  if (ShareScreenshotWithText(&picture)) Save_Screenshot(picture);
  encodedFor_ = nullptr;
  encoded_.clear();
}

const std::vector<std::byte>& AppShare::pngOf(const gfx::Image& picture) {
  if (encodedFor_ != &picture || encoded_.empty()) {
    // The press waits for the encoding: the fastest level keeps that to a
    // frame or two (about 25 ms for 1280 x 720, against 140 ms at the
    // default) for files a third larger.
    gfx::PngOptions options;
    options.compressionLevel = 1;
    const std::vector<uint8_t> png = gfx::encodePng(picture, options);
    encoded_.resize(png.size());
    std::memcpy(encoded_.data(), png.data(), png.size());
    encodedFor_ = &picture;
  }
  return encoded_;
}

bool AppShare::ShareScreenshotWithText(const gfx::Image* texture) {
  for (const Ref<GameObject>& o : DeactiveObject)
    if (o) o->setActive(false);
  invoke("temp", kHideSeconds);
  url = storeListingUrl();

  DataFolder& folder = dataFolder();
  if (folder.exists(ScreenshotName)) folder.removeFile(ScreenshotName);
  if (texture) {
    const auto& bytes = pngOf(*texture);
    if (bytes.empty() || !folder.writeFile(ScreenshotName, bytes)) {
      log::warn("AppShare", "could not write " + ScreenshotName + "; the share ends here");
      return false;
    }
  } else {
    // The capture lands once this frame is drawn, without the hidden objects.
    requestScreenshot(folder.pathOf(ScreenshotName));
  }
  startRoutine(delayedShare(ScreenshotName));
  return true;
}

Routine AppShare::delayedShare(std::string screenShotPath) {
  while (!dataFolder().exists(screenShotPath)) co_await waitSeconds(kFileCheckSeconds);
  share({dataFolder().pathOf(screenShotPath), productName(), std::string(kQuote) + url + "\n"});
}

void AppShare::Save_Screenshot(const gfx::Image& screenshot) {
  const std::string stamp = timeStamp(now());
  std::string name = (kColonsInNames ? stamp : safeStamp(stamp)) + "_" + ScreenshotName;
  const auto& bytes = pngOf(screenshot);
  if (bytes.empty()) return;
  if (!dataFolder().writeFile(name, bytes)) {
    const std::string safe = safeStamp(stamp) + "_" + ScreenshotName;
    if (safe == name || !dataFolder().writeFile(safe, bytes)) {
      log::warn("AppShare", "could not write the dated copy " + name);
      return;
    }
    log::info("AppShare", "the file system refused '" + name + "'; wrote '" + safe + "' instead");
    name = safe;
  }
  trimSavedScreenShots(name);
  startRoutine(DelayedShare_Image(name));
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

void AppShare::trimSavedScreenShots(const std::string& keep) {
  DataFolder& folder = dataFolder();
  const std::string suffix = "_" + ScreenshotName;
  std::vector<std::pair<std::string, std::string>> older;  // (time order, name)
  for (std::string& name : folder.listFiles("", "*" + suffix)) {
    if (name == keep) continue;
    if (auto order = stampOrder(std::string_view(name).substr(0, name.size() - suffix.size())))
      older.emplace_back(std::move(*order), std::move(name));
  }
  constexpr std::size_t kOthers = kKeptCopies - 1;  // beside the one just written
  if (older.size() <= kOthers) return;
  std::sort(older.begin(), older.end(), std::greater<>());
  for (std::size_t i = kOthers; i < older.size(); ++i) folder.removeFile(older[i].second);
}

}  // namespace vl
