#pragma once
// Sharing a picture of the screen: the share button captures the screen once
// the frame is drawn and makes two share requests in the same frame, in this
// order:
//   1. P/"screenshot.png" with the product name as subject and the body
//      "Color is a power which directly influences the soul.\n" + store link + "\n";
//   2. a dated copy, P/"dd-MM-yyyy_HH:mm:ss_screenshot.png" (local time), with
//      the subject "Vorlanto" and the body "Create Your Own Vorlanto!".
// P is the data folder. "screenshot.png" is replaced at every share. Of the
// dated copies P keeps the newest `kKeptCopies`, newest by the time in their
// names: each share that writes one removes the older ones beyond that, so
// the folder holds at most three dated copies (about 0.5 MB each) however
// often the player shares. The copy just written always stays, even when the
// clock was set back behind older names. Other PNGs are never touched by
// that; Clear_SavedScreenShots removes every PNG at the top of P
// (sub-folders are left alone). Two shares within one second write the same
// dated name; the second replaces the first.
//
// The trim is one listing of P and, once the folder holds its three copies,
// one removal per share, in the step that has just written the copy; a pile
// left by a build without the limit goes at the first share.
//
// Dated names keep the colons of the time where the file system takes them
// (Linux, the phone's private storage). Where it refuses the name, the copy
// is written as "dd-MM-yyyy_HH-mm-ss_screenshot.png" instead, with a log
// line, and that name is shared; Windows builds use the safe name at once.
//
// `DeactiveObject` lists objects hidden for half a second from the end of
// the frame the button was pressed in; they are still in the shared picture,
// which was taken before.
//
// The frame of the press only issues the screen's copy (platform/gfx/
// async_readback.h); the picture arrives a frame or two later. Encoding it
// (once, for both files) and writing the files run as a background task of
// this component (platform/core/tasks.h); both requests are made in its
// completion, in the same frame, a few frames after the press. The dated
// name is the time of the press. A request
// waits (checking every 0.05 s) until its file exists; after the task that
// is at once. A file that cannot be written ends that step: a failed
// "screenshot.png" also skips the dated copy. When the scene ends first,
// a write already under way finishes but nothing is shared.
//
// Operations bound by name: `Screenshot` (the share button), `temp`,
// `Clear_SavedScreenShots`. Depends on the read-back (platform/gfx/
// async_readback.h), the data folder, the share sheet, the settings (store link,
// product name) and the screen size.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/gfx/image.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/store/data_folder.h"

namespace vl {

class AppShare : public Component {
 public:
  AppShare();

  std::string ScreenshotName = "screenshot.png";
  std::string url;  // the store link of the last share
  std::vector<Ref<GameObject>> DeactiveObject;
  // The clock the dated names read (tests set a fixed one).
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };

  void Screenshot();
  // Hides `DeactiveObject`, then writes `texture` as "screenshot.png" in the
  // background and shares it once written. `texture` null: this frame's
  // screen (a frame or two later, platform/gfx/async_readback.h) instead.
  void ShareScreenshotWithText(const gfx::Image* texture);
  // Writes the dated copy in the background and shares it once written.
  void Save_Screenshot(const gfx::Image& screenshot);
  void Clear_SavedScreenShots();
  // Dated copies kept in P; the ones beyond the newest few are removed.
  static constexpr int kKeptCopies = 3;
  // Removes the dated copies ("<time>_" + shotName) beyond the newest
  // `kKeptCopies`, never `keep`;
  // part of the share's background job.
  static void trimSavedScreenShots(DataFolder& folder, const std::string& keep, const std::string& shotName);
  void temp();
  void Share_Image(const std::string& screenShotPath);
  int width() const;
  int height() const;

  // "dd-MM-yyyy_HH:mm:ss" of `time` in local time.
  static std::string timeStamp(std::chrono::system_clock::time_point time);
  // The stamp with '-' for ':', for file systems that refuse colons.
  static std::string safeStamp(std::string stamp);

 private:
  Routine delayedShare(std::string screenShotPath);
  Routine DelayedShare_Image(std::string screenShotPath);
  // Hides `DeactiveObject` for half a second and sets `url`.
  void beginShare();

  // What a share's job needs, taken on the frame thread: its own copy of the
  // data folder and the names, so the job reads nothing of the scene.
  struct SharedFiles {
    DataFolder folder;
    std::string shared;  // ScreenshotName
    std::string dated;   // the dated copy's name
    std::string safe;    // the same without colons
  };
  SharedFiles sharedFiles() const;
  // Takes the names at the end of the press frame, once it is drawn.
  Routine GetScreenshot(std::shared_ptr<std::optional<SharedFiles>> files);
  // The press's picture is back, encoded on the worker that read it:
  // writing in the background.
  void shareCapture(std::vector<std::byte> png, std::optional<SharedFiles> files);
  // "screenshot.png" written in the background, then shared.
  void writeAndShare(gfx::Image picture, SharedFiles files);
  // Worker side: encoding and the two writes.
  static std::vector<std::byte> pngOf(const gfx::Image& picture);
  // The same from the read-back's rows, bottom row first.
  static std::vector<std::byte> pngOfRows(std::span<const std::uint8_t> bottomUp, int width, int height);
  static bool writeShared(SharedFiles& files, std::span<const std::byte> png);
  // The name written (the safe one where the file system refused colons);
  // empty when neither could be written.
  static std::string writeDated(SharedFiles& files, std::span<const std::byte> png);
};

}  // namespace vl
