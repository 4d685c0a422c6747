#pragma once
// The automation driver: our own test client. A script (`vorlanto --script
// FILE`) drives the real game, headless or in a window, through the same input
// a player gives, and checks what the game shows and stores.
//
// Script format
//   One command a line. Words are separated by blanks; "quoted text" is one
//   word and may hold blanks, \" and \\. A '#' that begins a word starts a
//   comment to the end of the line, unless a digit follows it ("#2" is a
//   child index in a path). Blank lines and comment lines are skipped.
//
//   Time and frames
//     wait S                 simulated seconds (engine time) pass
//     frames N               exactly N frames run
//     wait-tasks             frames run until every background task has
//                            completed (platform/core/tasks.h), such as a
//                            share's file writes, every picture asked of
//                            the GPU has come back (platform/gfx/
//                            async_readback.h) and every picture shot
//                            (platform/gfx/picture_shot.h) has been drawn
//                            and every texture queued ahead is up
//                            (platform/gfx/picture.h uploadAhead);
//                            a failure after 30 s of real time
//   Pointer (screen pixels from the bottom-left corner, platform/ui/screen.h)
//     tap PATH               press on the object's screen centre, release one
//                            frame later (2 frames)
//     press OPERATION [ARG]  tap the first active, interactable button (in
//                            drawing order) whose click actions include that
//                            operation with that argument; without ARG any
//                            argument matches
//     tap-px X Y             tap a pixel
//     drag PATH PATH S       press on the first object, move linearly to the
//     drag-px X1 Y1 X2 Y2 S  second over S seconds of frames (the last move
//                            lands exactly on the end), release one frame later
//     fingers N              the next tap, press or drag uses N fingers (1..10):
//                            the first on the point, each further one 40 px to
//                            the right; afterwards it is one finger again.
//                            One finger is the mouse, as a desktop player taps.
//   Keys (names as platform/input/input.h: "back", "a", "space", ...)
//     key NAME               down, up one frame later; a chord such as
//                            "ctrl+shift+z" holds "left ctrl" and "left shift"
//                            around the key's press
//     hold NAME S            down, up once S seconds have passed
//   Color picker
//     color R G B A          channels 0..1; assigns the color of the first
//                            active color picker, as a player picking it would
//   Preferences (platform/store/preference_store.h)
//     set-pref KEY INT|"TEXT"
//     expect-pref KEY INT|"TEXT"|absent    INT holds only for an integer key
//   Expectations
//     expect-scene NAME|INDEX             the running scene (digits: build index)
//     expect-active PATH true|false       active in the hierarchy; a missing
//                                         object fails either way
//     expect-tappable PATH [X Y]          a tap at the object's tap point (the
//                                         one `tap` uses), or at pixel X Y,
//                                         reaches the object or one of its
//                                         children, found as a real tap finds
//                                         it: the top-most UI raycast target,
//                                         else the 3D shape under it. Else the
//                                         failure names what takes the tap
//                                         (its path) or says nothing does.
//     expect-text PATH "TEXT"             the ui::Text (or 3D text) on the object,
//                                         else the first one below it
//     expect-state HOLDER.FIELD VALUE     cross-scene state compared as text;
//                                         when both sides are numbers they are
//                                         compared as numbers (1e-5 relative).
//                                         The game may list more fields beside
//                                         it (see installCrossSceneAccess)
//     expect-file RELATIVE_PATH exists|absent    in the data folder
//     expect-played CLIP                  the clip started playing since the
//                                         previous expect-played (or since the
//                                         start): each expect-played looks
//                                         only at what played after the one
//                                         before it. CLIP is the clip's name
//                                         ("Sounds/Click") or its last part
//                                         ("Click").
//     expect-shared SUBJECT [FILE]        a share request (platform/os/share_sheet.h)
//                                         with this subject, and with an attached
//                                         file whose name matches FILE ('*' and
//                                         '?' wildcards) when given, came after
//                                         the one the previous expect-shared
//                                         matched. The first such request is
//                                         matched, so consecutive expect-shared
//                                         lines check the order of requests.
//     expect-saved-picture NAME W H [framed [X Y]]  every file in the
//                                         player's Pictures folder (platform/
//                                         os/share_sheet.h) whose name matches
//                                         NAME ('*' and '?' wildcards), and at
//                                         least one, decodes as a W x H
//                                         picture; with `framed`, its four
//                                         corner pixels are fully transparent
//                                         and its pixel X Y (from the top
//                                         left; the centre when not given)
//                                         opaque: a design on a clear background
//     expect-opened URL                   the same for an address opened
//                                         through platform/os/url_opener.h, which
//                                         must equal URL exactly.
//     expect-same-picture A B [TOLERANCE]  two screenshots the script took
//                                         (paths as `screenshot` wrote them)
//                                         have one size and no channel of any
//                                         pixel differs by more than TOLERANCE
//                                         (0 to 255, default 0); else it says
//                                         how many pixels differ, the largest
//                                         difference and the first pixel
//     expect-different-picture A B [TOLERANCE]  the opposite: both can be
//                                         read, and their sizes differ or some
//                                         channel of some pixel differs by more
//                                         than TOLERANCE (something moved)
//   Output
//     screenshot FILE        the next frame as a PNG (takes that frame). The
//                            frame only starts the screen's read-back; a
//                            worker encodes and writes the file. A command
//                            that reads a file a screenshot is still writing
//                            (expect-same-picture, expect-different-picture,
//                            expect-saved-picture, expect-file) runs frames
//                            until it is written, and the script ends only
//                            once every screenshot is; one that cannot be
//                            written is a failure of its line
//     dump                   one JSON object on stdout: scene, time, the
//                            object trees of the running and the persistent
//                            scene (names, active flags, world positions,
//                            screen centres of UI elements, texts, button
//                            actions), preferences and cross-scene state
//
//   PATH names an object from a root of the running scene, by names and "#i"
//   child indices separated by '/' ("canvas/Panel/#2"); a leading "#i" is the
//   i-th root. The persistent scene is searched when the running one has no
//   match. UI elements are tapped at ui::screenCentre; other objects at their
//   world position (or their collider's centre) through Camera::main().
//   Tapping a missing or inactive object is a failure.
//
// Running
//   load() parses the whole script first; every bad line gives one error line
//   "FILE:LINE: message" (e.g. "script.vls:12: unknown command 'tapp'") and
//   no driver: the app prints them and exits with status 2.
//   The app then calls beforeFrame() before every engine frame; it issues the
//   input for that frame, runs the instant commands (expectations, set-pref,
//   color, dump) that come before the next command that takes frames, and
//   advances waits. Once finished() turns true the app stops without running
//   another frame and exits with exitCode(): 0 when every expectation held, 1
//   otherwise. Each failure is printed on stdout at once as "line N: expected
//   ... got ..." and kept in failures(); commands that cannot act (no such
//   object, no such button) are failures too. The run goes on after a failure.
//   Input goes only through platform/input/input.h's inject calls, so a scripted tap
//   meets UI blocking, drags and buttons exactly as a real one does.
//
// Cross-scene state lives in the game (shell/global_values.h), which the
// platform does not know: the game installs its access with
// installCrossSceneAccess() once at start-up; until then expect-state fails
// and dump shows no state. For example:
//   installCrossSceneAccess({
//       [](const std::string& n) -> std::optional<std::string> {
//         const StateField* f = findStateField(n);
//         return f ? std::optional(f->read()) : std::nullopt;
//       },
//       [] {
//         std::vector<std::pair<std::string, std::string>> all;
//         for (const StateField& f : crossSceneFields())
//           all.emplace_back(std::string(f.holder) + "." + f.name, f.read());
//         return all;
//       }});
//
// Depends on the engine (engine(), time), input, UI, cameras, physics shapes,
// audio's play record, the share and address records, the preference store
// and the data folder (services.h), and screenshots. Frame thread only.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace vl {

struct CrossSceneAccess {
  // The text form of "Holder.field"; nullopt when there is no such field.
  std::function<std::optional<std::string>(const std::string& holderDotField)> read;
  // Every field in order, as ("Holder.field", text).
  std::function<std::vector<std::pair<std::string, std::string>>()> list;
};
void installCrossSceneAccess(CrossSceneAccess access);
const CrossSceneAccess& crossSceneAccess();

enum class ScriptKind {
  wait, frames, tap, press, tapPx, drag, dragPx, fingers, key, hold, color,
  setPref, expectPref, expectScene, expectActive, expectText, expectState,
  expectFile, expectPlayed, screenshot, dump, expectShared, expectOpened, expectTappable, waitTasks,
  expectSamePicture, expectDifferentPicture, expectSavedPicture
};

// One parsed line.
struct ScriptCommand {
  ScriptKind kind = ScriptKind::frames;
  int line = 0;
  std::vector<std::string> words;  // paths, names, keys and values, quotes removed
  std::vector<double> numbers;     // seconds, counts, pixels, channels, in order
  bool quoted = false;             // the value (last word) was written "quoted"
};

// Everything a run keeps, as plain data.
struct ScriptRun {
  std::string name;  // the script's file name as given, for messages
  std::vector<ScriptCommand> commands;
  std::size_t next = 0;  // the command to start next

  // The command that takes frames, while it runs.
  bool busy = false;
  int step = 0;           // frames it has taken so far
  double startTime = 0;   // engine time when it started
  std::chrono::steady_clock::time_point realStart;  // the same in real time
  Vec2 from{0, 0}, to{0, 0};
  bool atEnd = false;     // a drag's last move has been issued
  bool released = false;  // a drag's or hold's release has been issued
  int gestureFingers = 1;
  // Screenshots a worker is still writing, in the order taken.
  struct ScreenshotWrite {
    int line = 0;
    std::string file;             // as the script wrote it
    std::filesystem::path where;  // absolute, to compare with what a command reads
    std::shared_ptr<int> status;  // 0 being written, 1 written, 2 failed
  };
  std::vector<ScreenshotWrite> screenshotWrites;
  bool ending = false;  // every command done; waiting for screenshot writes

  int fingers = 1;  // for the next gesture
  std::size_t playedMark = 0;  // play records already looked at by expect-played
  std::size_t sharedMark = 0;  // share requests up to the last one expect-shared matched
  std::size_t openedMark = 0;  // the same for expect-opened
  int expectations = 0;
  std::vector<std::string> failures;
  std::vector<std::string> namedKeys;  // preference keys the script named, for dump
  bool finished = false;
};

class AutomationDriver {
 public:
  // Reads and parses a script file; nullopt with `error` set (one line per
  // bad line, joined by '\n') when it cannot be read or has bad lines.
  static std::optional<AutomationDriver> load(const std::string& path, std::string& error);
  // The same from text; `name` stands for the file in messages.
  static std::optional<AutomationDriver> parse(std::string_view text, std::string_view name, std::string& error);

  void beforeFrame();
  bool finished() const { return run_.finished; }
  int exitCode() const { return run_.failures.empty() ? 0 : 1; }
  const std::vector<std::string>& failures() const { return run_.failures; }
  const ScriptRun& run() const { return run_; }

 private:
  explicit AutomationDriver(ScriptRun run) : run_(std::move(run)) {}
  ScriptRun run_;
};

// The state dump the `dump` command prints (one line of JSON). Preferences
// shown: every key when the store can list its keys (PreferenceStore::keys()),
// else only those of `keys` (the ones the script named) that exist.
std::string automationDump(const std::vector<std::string>& keys = {});

}  // namespace vl
