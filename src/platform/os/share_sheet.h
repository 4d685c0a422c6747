#pragma once
// The share sheet: hands one file with a subject and a body text to the
// player's other apps. The game does not wait for, or learn, the outcome.
//
// Every request is recorded, in order, so tests and the automation driver
// (`expect-shared SUBJECT [FILE]`) can see what a share button asked for.
// Until the app switches the sheet live (setShareSheetLive, done by the app
// when it has a display) that is all a request does: headless runs and unit
// tests show nothing.
//
// Live on the desktop, which has no share sheet of its own, a small dialog
// of ours opens over the running scene: the picture, the subject and the
// body, with "Copy text" (subject and body to the clipboard), "Save picture"
// (a copy into the player's Pictures folder) and "Close". The back key
// closes it too. One share press makes two requests (the picture, then the
// text) a moment apart: a request within 1.5 s of the dialog opening joins
// it, its text added under the first, so one press opens one dialog. Later
// requests made while a dialog is open wait behind it and open one after
// another, oldest first. The dialog belongs to the scene that
// was running when it opened and goes with it; requests still waiting go
// too.
//
// The dialog's canvas sorts above every scene canvas and its dimmed backdrop
// takes every tap, so nothing behind it can be touched while it shows. The
// back key is the dialog's too: installShareSheet (done by PlatformSystems) takes
// that press in the input phase, before any component's update, so a scene
// whose back key leaves never sees it.
//
// The dialog decodes its picture and writes "Save picture" copies as
// background tasks of its own (platform/core/tasks.h): the picture shows a
// few frames after the dialog opens, and the status line follows the copy.
//
// Frame thread only, except picturesFolder, savePictureCopy and
// savePictureBytes, which are safe on any thread.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/hook_id.h"

namespace vl {

struct ShareRequest {
  std::string file;  // full path of the attached file
  std::string subject;
  std::string body;
};

void share(ShareRequest request);

class Engine;
// Lets an open dialog take the back key each frame (see above).
HookId installShareSheet(Engine& engine);

void setShareSheetLive(bool live);
bool shareSheetLive();
// A dialog is showing (live runs only).
bool shareSheetShowing();

// Every request since the start or the last clear, oldest first.
const std::vector<ShareRequest>& shareRequests();
void clearShareRequests();

// The player's Pictures folder: $XDG_PICTURES_DIR, else the
// XDG_PICTURES_DIR line of the user-dirs.dirs file in $XDG_CONFIG_HOME (or
// ~/.config), else ~/Pictures. Empty when none can be worked out.
std::filesystem::path picturesFolder();
// Copies `file` into picturesFolder() (created when missing) under its own
// name, with ':' (refused by many file systems) turned into '-' and " (2)",
// " (3)", ... added before the extension rather than replacing a file.
// The new file's path; empty (and a log line) when it could not be written.
std::filesystem::path savePictureCopy(const std::filesystem::path& file);
// Writes `png` as a new picture called `name` where the player keeps
// pictures: on the desktop a new file in picturesFolder(), named as
// savePictureCopy names its copies; on a phone the platform's media store
// (docs/android.md). The new file's path; empty (and a log line) when it
// could not be written, leaving no partial file behind.
std::filesystem::path savePictureBytes(std::string_view name, std::span<const std::uint8_t> png);

}  // namespace vl
