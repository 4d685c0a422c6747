/*
 * Runs an automation script inside the game's own frames: it injects taps, drags and keys, changes
 * settings, and checks what the game shows, plays, shares and writes. Each frame gets a
 * short-lived Runner, while whatever must outlast the frame sits in the ScriptRun it refers to. A
 * command is first begun, which completes instant ones on the spot; the others are advanced once a
 * frame until they need no more. Failures are collected without stopping the script. Screenshots
 * are written while later commands run, so commands that read files, and the script's end, wait
 * for them first.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/audio/audio.h"
#include "platform/store/data_folder.h"
#include "platform/automation/automation_internal.h"
#include "platform/ui/color_picker.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/core/scene.h"
#include "platform/core/tasks.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/picture_shot.h"
#include "platform/gfx/async_readback.h"
#include "platform/gfx/screenshot.h"
#include "platform/os/services.h"
#include "platform/os/share_sheet.h"
#include "platform/ui/ui.h"
#include "platform/os/url_opener.h"

namespace vl {

namespace {

// The local static is built on first use, so access can be installed from start-up code in any
// order. Until something is installed, the slot holds a default CrossSceneAccess.
CrossSceneAccess& accessSlot() {
  static CrossSceneAccess access;
  return access;
}

// Times compare with a little room so sums of frame steps land on the mark.
constexpr double kTimeSlack = 1e-6;
// Extra fingers stand in a row to the right of the first: three fingers at x = 100 touch at 100,
// 140 and 180.
constexpr float kFingerSpacing = 40.0f;
// Background work of a script's steps takes well under a second; this much
// real time means a task never finishes.
constexpr double kTaskSeconds = 30;

// What wait-tasks waits for: background tasks, picture shots, whose GPU
// steps come between their tasks, and textures queued ahead, whose decodes
// start as the uploads before them go.
std::size_t backgroundWork() {
  return pendingTaskCount() + runningShotCount() + pendingReadbackCount() + texturesQueued();
}

// The keys of a chord such as "ctrl+shift+z", modifiers first. A lone "+"
// (or a name ending in one, "keypad +") is a key of its own.
std::vector<std::string> keyChord(std::string_view name) {
  // "ctrl+shift+z" gives "left ctrl", "left shift", "z". "ctrl++" gives "left ctrl" and "+", since
  // the loop stops once one character is left. In "keypad +" the plus is the last character, so
  // the name is kept whole.
  std::vector<std::string> keys;
  while (name.size() > 1) {
    const auto plus = name.find('+');
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == name.size()) break;
    const std::string_view mod = name.substr(0, plus);
    keys.push_back(mod == "ctrl" || mod == "shift" || mod == "alt" ? "left " + std::string(mod) : std::string(mod));
    name.remove_prefix(plus + 1);
  }
  keys.emplace_back(name);
  return keys;
}
std::string quote(std::string_view s) { return "'" + std::string(s) + "'"; }
std::string dquote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Engine time, not real time: wait, hold and drag follow the game's clock, while time limits on
// background work use steady_clock.
double now() { return hasEngine() ? engine().time().time : 0.0; }

// Numbers are compared as such only if both texts are numbers to their last character, so "5"
// equals "5.0" but "5 apples" is plain text. The margin is 1e-5 up to size 1 and grows with the
// value beyond: 200000 and 200001 are equal, as the margin there is about 2. Infinities and NaN
// fall back to the text compare.
bool sameNumberOrText(const std::string& expected, const std::string& got) {
  char* e1 = nullptr;
  char* e2 = nullptr;
  const double a = std::strtod(expected.c_str(), &e1);
  const double b = std::strtod(got.c_str(), &e2);
  if (!expected.empty() && !got.empty() && *e1 == '\0' && *e2 == '\0' && std::isfinite(a) && std::isfinite(b))
    return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
  return expected == got;
}

// The value of a preference key as a script writes it: 5, "text" or absent.
std::string prefText(std::string_view key) {
  const PreferenceStore& store = preferences();
  if (!store.hasKey(key)) return "absent";
  // Two opposite fallbacks tell an integer from anything else: a stored integer comes back the
  // same both times, even when it equals one of the fallbacks, while a key without one gives two
  // different answers and is read as a string.
  const std::int32_t lo = store.getInt(key, INT32_MIN);
  const std::int32_t hi = store.getInt(key, INT32_MAX);
  if (lo == hi) return std::to_string(lo);
  return dquote(store.getString(key));
}

// A script may leave off leading folders: "click" matches "ui/click" but not "doubleclick",
// because the character before the match must be a slash. The size check comes first so that the
// index of that character cannot wrap below zero.
bool clipMatches(std::string_view recorded, std::string_view wanted) {
  if (recorded == wanted) return true;
  return recorded.size() > wanted.size() && recorded.substr(recorded.size() - wanted.size()) == wanted &&
         recorded[recorded.size() - wanted.size() - 1] == '/';
}

// A path as the file system finds it, to tell whether two names are one file.
std::filesystem::path sameFileKey(const std::filesystem::path& p) {
  std::error_code ec;
  // weakly_canonical also takes a path whose last parts do not exist yet, which matters for a
  // screenshot still to be written. If it fails, the path is made absolute and tidied by text
  // alone.
  std::filesystem::path key = std::filesystem::weakly_canonical(p, ec);
  if (ec) key = std::filesystem::absolute(p, ec).lexically_normal();
  return key;
}

// The kinds listed here skip the switch in begin and go to checkFiles. A new command that reads
// files has to be added here, in advance and in checkFiles, or it would run before the screenshots
// are on disk.
bool readsFiles(ScriptKind kind) {
  return kind == ScriptKind::expectSamePicture || kind == ScriptKind::expectDifferentPicture ||
         kind == ScriptKind::expectSavedPicture || kind == ScriptKind::expectFile;
}

std::vector<FingerPoint> fingerPoints(Vec2 at, int count) {
  std::vector<FingerPoint> out;
  // Ids start at 1 and follow the position in the row, so a finger keeps its id from one call to
  // the next throughout a gesture.
  for (int i = 0; i < count; ++i) out.push_back({i + 1, at + Vec2(kFingerSpacing * i, 0)});
  return out;
}

// One finger goes through the pointer calls, several through the touch list. Down, move and up
// must get the same count, or a gesture begun one way would be ended the other; that is why
// advance takes it from gestureFingers.
void pointerDown(Vec2 at, int fingers) {
  if (fingers <= 1)
    input().injectPointerDown(at);
  else
    input().injectTouches(fingerPoints(at, fingers));
}
void pointerMove(Vec2 at, int fingers) {
  if (fingers <= 1)
    input().injectPointerMove(at);
  else
    input().injectTouches(fingerPoints(at, fingers));
}
void pointerUp(Vec2 at, int fingers) {
  if (fingers <= 1)
    input().injectPointerUp(at);
  else
    input().injectTouches({});
}

// Holds nothing but a reference to the run and is built anew for each frame. A value that has to
// survive until the next frame belongs in ScriptRun.
class Runner {
 public:
  explicit Runner(ScriptRun& run) : run_(run) {}

  // Works through as many commands as fit in this frame and returns when one needs another frame
  // or the script is over. Instant commands therefore run back to back with no frame between them:
  // a check placed right after a tap sees the state before the frame that follows.
  void frame() {
    collectScreenshots();
    while (!run_.finished) {
      if (!run_.busy) {
        if (run_.next >= run_.commands.size()) {
          // The script ends once its screenshots are on disk: whoever runs
          // it reads them next.
          if (!run_.ending) {
            // The clock is started once, on the first arrival here. Restarting it each frame would
            // keep the time limit in waitForScreenshots from ever being reached.
            run_.ending = true;
            run_.realStart = std::chrono::steady_clock::now();
          }
          if (waitForScreenshots()) return;
          finish();
          return;
        }
        const ScriptCommand& c = run_.commands[run_.next++];
        // The progress of the previous command is cleared before begin, since begin and advance
        // both rely on these fields describing the current command alone.
        run_.step = 0;
        run_.atEnd = false;
        run_.released = false;
        run_.startTime = now();
        run_.busy = begin(c);
        if (!run_.busy) continue;
      }
      // next already points past the running command, hence the - 1. A command just begun gets its
      // first advance in the same frame, with step 0; step goes up only when the frame is given
      // back.
      if (advance(run_.commands[run_.next - 1])) {
        ++run_.step;
        return;
      }
      run_.busy = false;
    }
  }

 private:
  void fail(const ScriptCommand& c, const std::string& text) { failLine(c.line, text); }
  // Takes a bare line number because a screenshot's failure can surface long after its command has
  // passed. Flushing at once keeps the line in the output even if the game stops later.
  void failLine(int lineNumber, const std::string& text) {
    std::string line = "line " + std::to_string(lineNumber) + ": " + text;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    run_.failures.push_back(std::move(line));
  }
  // Counts the expectation whether it held or not. Commands that merely could not be carried out
  // call fail directly, so the final summary can show more failures than expectations.
  void expect(const ScriptCommand& c, bool held, const std::string& expected, const std::string& got) {
    ++run_.expectations;
    if (!held) fail(c, "expected " + expected + ", got " + got);
  }

  // Screenshots whose writer has answered: a failure is its line's.
  void collectScreenshots() {
    // A status of 0 is still pending, 1 is written and 2 is failed. Answered entries leave the
    // list here, so a failed write is reported once.
    std::erase_if(run_.screenshotWrites, [this](const ScriptRun::ScreenshotWrite& w) {
      if (*w.status == 2) failLine(w.line, "expected screenshot " + quote(w.file) + " written, got an error");
      return *w.status != 0;
    });
  }

  // True while a screenshot is still being written and its writer has time
  // (from run_.realStart); past that each one left is a failure of its line
  // and is no longer waited for. A command that reads files waits for every
  // screenshot in flight, not only those it names: the writes finish in any
  // order, and a name can reach one file by more paths than a compare of
  // names tells.
  bool waitForScreenshots() {
    collectScreenshots();
    if (run_.screenshotWrites.empty()) return false;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - run_.realStart;
    if (spent.count() < kTaskSeconds) return true;
    for (const ScriptRun::ScreenshotWrite& w : run_.screenshotWrites)
      failLine(w.line, "expected screenshot " + quote(w.file) + " written, got no answer from its writer");
    run_.screenshotWrites.clear();
    return false;
  }

  void finish() {
    run_.finished = true;
    std::printf("%s: %d expectations, %zu failures\n", run_.name.c_str(), run_.expectations, run_.failures.size());
    std::fflush(stdout);
  }

  // Sets up a gesture from `from` to `to` with the fingers asked for.
  bool startGesture(Vec2 from, Vec2 to) {
    run_.from = from;
    run_.to = to;
    run_.gestureFingers = run_.fingers;
    run_.fingers = 1;
    return true;
  }

  // The point a path's object is tapped at; nullopt (and a failure) when it
  // cannot be tapped.
  std::optional<Vec2> objectPoint(const ScriptCommand& c, const std::string& path) {
    // A missing object and an inactive one get separate messages, and tapPoint supplies its own
    // reason through why. Each way out with nullopt has recorded its failure, so callers need not
    // add another.
    GameObject* o = automation::findObject(path);
    if (!o) {
      fail(c, "expected an object at " + quote(path) + ", got none");
      return std::nullopt;
    }
    if (!o->activeInHierarchy()) {
      fail(c, "expected " + quote(path) + " active to touch it, got inactive");
      return std::nullopt;
    }
    std::string why;
    auto p = automation::tapPoint(*o, why);
    if (!p) fail(c, "expected " + why + " for " + quote(path));
    return p;
  }

  // Background tasks, and pictures on their way back from the GPU (they
  // become tasks a frame later).
  // Runs an instant command, or prepares one that takes frames (true).
  bool begin(const ScriptCommand& c) {
    if (readsFiles(c.kind)) {
      run_.realStart = std::chrono::steady_clock::now();
      // If a write is pending, the command stays busy and advance runs the check later; otherwise
      // it runs here. Either way checkFiles is called once for the command.
      if (waitForScreenshots()) return true;
      checkFiles(c);
      return false;
    }
    switch (c.kind) {
      case ScriptKind::wait:
      case ScriptKind::frames:
        return true;
      case ScriptKind::waitTasks:
        run_.realStart = std::chrono::steady_clock::now();
        return backgroundWork() > 0;
      case ScriptKind::tap: {
        // The point is worked out once, when the command begins. An object that moves before the
        // release is not followed.
        const auto p = objectPoint(c, c.words[0]);
        if (!p) {
          // A gesture that could not start still uses up the finger count; otherwise it would
          // carry over to the next tap in the script.
          run_.fingers = 1;
          return false;
        }
        return startGesture(*p, *p);
      }
      case ScriptKind::press: {
        const std::string arg = c.words.size() > 1 ? c.words[1] : std::string();
        // Several buttons may fit; the first one found is pressed, at its centre on the screen and
        // through the same input path as a tap, not by calling the button directly.
        const auto buttons = ui::findButtons(c.words[0], arg);
        if (buttons.empty()) {
          fail(c, "no active button for " + quote(arg.empty() ? c.words[0] : c.words[0] + " " + arg));
          run_.fingers = 1;
          return false;
        }
        const Vec2 p = ui::screenCentre(buttons.front()->gameObject());
        return startGesture(p, p);
      }
      case ScriptKind::tapPx: {
        const Vec2 p(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
        return startGesture(p, p);
      }
      case ScriptKind::drag: {
        const auto a = objectPoint(c, c.words[0]);
        // The second object is looked up only once the first is usable, so one bad drag adds one
        // failure, not two.
        const auto b = a ? objectPoint(c, c.words[1]) : std::nullopt;
        if (!a || !b) {
          run_.fingers = 1;
          return false;
        }
        return startGesture(*a, *b);
      }
      case ScriptKind::dragPx:
        return startGesture(Vec2(c.numbers[0], c.numbers[1]), Vec2(c.numbers[2], c.numbers[3]));
      case ScriptKind::fingers:
        run_.fingers = static_cast<int>(c.numbers[0]);
        return false;
      case ScriptKind::key:
      case ScriptKind::hold:
        return true;
      case ScriptKind::color:
        assignColor(c);
        return false;
      case ScriptKind::setPref:
        // Quotes in the script choose the type: 5 is stored as an integer, "5" as a string.
        // expect-pref draws the same line.
        if (c.quoted)
          preferences().setString(c.words[0], c.words[1]);
        else
          preferences().setInt(c.words[0], static_cast<std::int32_t>(std::stoll(c.words[1])));
        return false;
      case ScriptKind::expectPref: {
        const std::string want = c.quoted ? dquote(c.words[1]) : c.words[1];
        // The text from prefText begins with a quotation mark for a string and is the bare word
        // absent for a missing key. Both are ruled out before std::stoll, which would throw on
        // them. So 007 holds for a stored 7, while a stored string "7" does not.
        const std::string got = prefText(c.words[0]);
        // An integer written with a sign or leading zeros still means that number.
        const bool held = c.quoted || want == "absent" ? got == want
                                                       : got != "absent" && got[0] != '"' && std::stoll(got) == std::stoll(want);
        expect(c, held, "pref " + quote(c.words[0]) + " " + want, got);
        return false;
      }
      case ScriptKind::expectScene: {
        const Scene& s = engine().activeScene();
        const std::string& want = c.words[0];
        // Bare digits mean the build index; quoted digits mean a scene's name, so a scene called
        // "3" can still be asked for.
        const bool byIndex = !c.quoted && want.find_first_not_of("0123456789") == std::string::npos;
        const bool held = byIndex ? std::to_string(s.buildIndex()) == want : s.name() == want;
        expect(c, held, "scene " + quote(want),
               quote(byIndex ? std::to_string(s.buildIndex()) : s.name()) + (byIndex ? " (" + s.name() + ")" : ""));
        return false;
      }
      case ScriptKind::expectActive: {
        const GameObject* o = automation::findObject(c.words[0]);
        const bool want = c.words[1] == "true";
        const std::string what = quote(c.words[0]) + (want ? " active" : " inactive");
        // A missing object fails both forms: expecting inactive is not met by an object that does
        // not exist.
        if (!o)
          expect(c, false, what, "no object at that path");
        else
          expect(c, o->activeInHierarchy() == want, what, o->activeInHierarchy() ? "active" : "inactive");
        return false;
      }
      case ScriptKind::expectText: {
        const GameObject* o = automation::findObject(c.words[0]);
        const std::string what = "text of " + quote(c.words[0]) + " " + dquote(c.words[1]);
        if (!o) {
          expect(c, false, what, "no object at that path");
        } else if (auto text = automation::shownText(*o)) {
          expect(c, *text == c.words[1], what, dquote(*text));
        } else {
          expect(c, false, what, "no text on it");
        }
        return false;
      }
      case ScriptKind::expectState: {
        const CrossSceneAccess& access = crossSceneAccess();
        // With no reader installed the field counts as unknown and the expectation fails, rather
        // than an empty function being called.
        const auto got = access.read ? access.read(c.words[0]) : std::nullopt;
        const std::string what = c.words[0] + " " + (c.quoted ? dquote(c.words[1]) : c.words[1]);
        if (!got)
          expect(c, false, what, "no such field");
        else
          expect(c, sameNumberOrText(c.words[1], *got), what, *got);
        return false;
      }
      case ScriptKind::expectFile:
      case ScriptKind::expectSamePicture:
      case ScriptKind::expectDifferentPicture:
      case ScriptKind::expectSavedPicture:
        return false;  // checked above, once no screenshot they read is being written
      case ScriptKind::expectPlayed:
        expectPlayed(c);
        return false;
      case ScriptKind::expectShared:
        expectShared(c);
        return false;
      case ScriptKind::expectOpened:
        expectOpened(c);
        return false;
      case ScriptKind::expectTappable:
        expectTappable(c);
        return false;
      case ScriptKind::screenshot:
        return true;
      case ScriptKind::dump: {
        const std::string json = automationDump(run_.namedKeys);
        std::printf("%s\n", json.c_str());
        std::fflush(stdout);
        return false;
      }
    }
    return false;
  }

  // Issues this frame's part of a command that takes frames; false once it
  // needs no more frames.
  bool advance(const ScriptCommand& c) {
    const int fingers = run_.gestureFingers;
    switch (c.kind) {
      case ScriptKind::wait:
        // The slack ends the wait on the intended frame. Waiting 0.1 s in steps of 0.05 s, the
        // second step may land a hair under the mark, and without it a third frame would pass.
        return now() + kTimeSlack < run_.startTime + c.numbers[0];
      case ScriptKind::frames:
        // For 2 frames, steps 0 and 1 give the frame back; at step 2 the command ends and the next
        // one begins in that same frame.
        return run_.step < static_cast<int>(c.numbers[0]);
      case ScriptKind::waitTasks: {
        // Counted afresh each frame, because one piece of work can start another. The limit is in
        // real time, so it still runs out if game time stands still.
        const std::size_t left = backgroundWork();
        if (left == 0) return false;
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - run_.realStart;
        if (spent.count() < kTaskSeconds) return true;
        fail(c, "expected every background task completed, got " + std::to_string(left) + " still running");
        return false;
      }
      case ScriptKind::tap:
      case ScriptKind::press:
      case ScriptKind::tapPx:
        // Down and up go out in separate frames, so the game sees the press held for a frame. Step
        // 2 sends nothing and lets the next command start after the release has had its own frame.
        if (run_.step == 0) pointerDown(run_.from, fingers);
        if (run_.step == 1) pointerUp(run_.from, fingers);
        return run_.step < 2;
      case ScriptKind::drag:
      case ScriptKind::dragPx: {
        // The duration is the last number in both forms, after the four coordinates in the pixel
        // one. A drag of 0.1 s at 0.05 s a frame goes: down, move halfway, move to the end, up,
        // then done.
        const double seconds = c.numbers.back();
        if (run_.step == 0) {
          pointerDown(run_.from, fingers);
          return true;
        }
        // The flags split the end of a drag over frames: atEnd gives the final position a frame of
        // its own before the finger lifts, and released gives the lift one before the next
        // command.
        if (run_.released) return false;
        if (run_.atEnd) {
          pointerUp(run_.to, fingers);
          run_.released = true;
          return true;
        }
        const double elapsed = now() - run_.startTime;
        // A duration of zero would divide by zero, so it jumps to the end at once. The slack lets
        // a sum of frame steps just short of the duration count as arrived.
        const double t = seconds <= 0 ? 1.0 : std::min(1.0, elapsed / seconds + kTimeSlack);
        const bool last = t >= 1.0;
        // The last move uses the target itself, not the interpolated point, so rounding cannot
        // leave the finger slightly off it.
        pointerMove(last ? run_.to : run_.from + (run_.to - run_.from) * static_cast<float>(t), fingers);
        run_.atEnd = last;
        return true;
      }
      case ScriptKind::key: {
        // "ctrl+shift+z": the modifiers go down first and up last, as fingers
        // on a keyboard do; each modifier is its left-hand key.
        const std::vector<std::string> chord = keyChord(c.words[0]);
        if (run_.step == 0)
          for (const std::string& k : chord) input().injectKeyDown(k);
        if (run_.step == 1)
          for (auto k = chord.rbegin(); k != chord.rend(); ++k) input().injectKeyUp(*k);
        return run_.step < 2;
      }
      case ScriptKind::hold:
        // The key name is passed on as written, with no splitting into a chord as for key. Even a
        // hold of 0 s lasts a frame, since the release is not looked at before step 1.
        if (run_.step == 0) {
          input().injectKeyDown(c.words[0]);
          return true;
        }
        if (run_.released) return false;
        if (now() + kTimeSlack >= run_.startTime + c.numbers[0]) {
          input().injectKeyUp(c.words[0]);
          run_.released = true;
        }
        return true;
      case ScriptKind::screenshot: {
        // This frame's render starts the read-back; the command ends with
        // the frame, and a worker writes the file while the script goes on.
        if (run_.step > 0) return false;
        // Shared between the callback and the list in ScriptRun. If the wait gives up and clears
        // the list, a late answer still has a live int to write to.
        auto status = std::make_shared<int>(0);
        if (!requestScreenshotLater(c.words[0], [status](bool ok) { *status = ok ? 1 : 2; })) {
          fail(c, "expected screenshot " + quote(c.words[0]) + " written, got no renderer to draw it");
          return false;
        }
        // The line number and name are copied from the command so that a later failure can name
        // its source. status is moved last, when nothing here needs it any more.
        run_.screenshotWrites.push_back({c.line, c.words[0], sameFileKey(c.words[0]), std::move(status)});
        return true;
      }
      case ScriptKind::expectSamePicture:
      case ScriptKind::expectDifferentPicture:
      case ScriptKind::expectSavedPicture:
      case ScriptKind::expectFile:
        // The time limit runs from realStart, which begin set when this command started, not from
        // when the screenshot was asked for.
        if (waitForScreenshots()) return true;
        checkFiles(c);
        return false;
      default:
        return false;
    }
  }

  // The commands that read files, once no screenshot they read is being written.
  void checkFiles(const ScriptCommand& c) {
    switch (c.kind) {
      case ScriptKind::expectFile: {
        const bool want = c.words[1] == "exists";
        // Without a valid data folder each file counts as absent, so expecting absence holds in
        // that case.
        const bool there = dataFolder().isValid() && dataFolder().exists(c.words[0]);
        expect(c, there == want, "file " + quote(c.words[0]) + " " + c.words[1], there ? "exists" : "absent");
        return;
      }
      case ScriptKind::expectSamePicture: {
        // Leaving out the tolerance asks for an exact match on each channel.
        const int tolerance = c.numbers.empty() ? 0 : static_cast<int>(c.numbers[0]);
        const std::string diff = automation::pictureDifference(c.words[0], c.words[1], tolerance);
        expect(c, diff.empty(), "the same picture in " + quote(c.words[0]) + " and " + quote(c.words[1]), diff);
        return;
      }
      case ScriptKind::expectDifferentPicture: {
        const int tolerance = c.numbers.empty() ? 0 : static_cast<int>(c.numbers[0]);
        const std::string diff = automation::pictureDifference(c.words[0], c.words[1], tolerance);
        // An unreadable file also gives a non-empty text, so readability is tested separately;
        // otherwise a missing picture would pass as a different one. Pictures of different sizes
        // do count as different.
        const bool readable = automation::picturesReadable(c.words[0], c.words[1]);
        expect(c, readable && !diff.empty(), "different pictures in " + quote(c.words[0]) + " and " + quote(c.words[1]),
               diff.empty() ? "the same picture" : diff);
        return;
      }
      case ScriptKind::expectSavedPicture: {
        // A second word asks for the transparency check as well. Its opaque point is the third and
        // fourth number, or else the middle: (50, 25) for a 101x50 picture.
        const bool framed = c.words.size() > 1;
        const int w = int(c.numbers[0]), h = int(c.numbers[1]);
        std::optional<std::pair<int, int>> opaqueAt;
        if (framed)
          opaqueAt = c.numbers.size() == 4 ? std::pair{int(c.numbers[2]), int(c.numbers[3])} : std::pair{w / 2, h / 2};
        const std::string problem = automation::savedPictureProblem(c.words[0], w, h, opaqueAt);
        expect(c, problem.empty(),
               "a saved " + std::to_string(w) + "x" + std::to_string(h) + " picture " +
                   quote(c.words[0]) + (framed ? " on a clear background" : ""),
               problem);
        return;
      }
      default:
        return;
      }
  }

  void expectPlayed(const ScriptCommand& c) {
    const auto& records = audio::played();
    // Someone cleared the record: everything in it now is new.
    if (run_.playedMark > records.size()) run_.playedMark = 0;
    bool held = false;
    std::string seen;
    // Looks at the sounds since the last expect-played and marks them all as seen, held or not.
    // Two checks in a row therefore do not share sounds: the second sees just what was played
    // after the first.
    for (std::size_t i = run_.playedMark; i < records.size(); ++i) {
      if (clipMatches(records[i].clip, c.words[0])) held = true;
      // The list in the message stops growing once it reaches 200 characters, so a long run of
      // sounds does not flood the output; the name that crosses the limit is still whole.
      if (seen.size() < 200) seen += (seen.empty() ? "" : ", ") + records[i].clip;
    }
    run_.playedMark = records.size();
    expect(c, held, quote(c.words[0]) + " played", seen.empty() ? "nothing played" : seen);
  }

  void expectShared(const ScriptCommand& c) {
    const auto& requests = shareRequests();
    // The mark can lie past the end only if the list has shrunk, so reading starts over from its
    // beginning.
    if (run_.sharedMark > requests.size()) run_.sharedMark = 0;
    const std::string& subject = c.words[0];
    const std::string file = c.words.size() > 1 ? c.words[1] : std::string();
    std::string seen;
    for (std::size_t i = run_.sharedMark; i < requests.size(); ++i) {
      const std::string name = std::filesystem::path(requests[i].file).filename().string();
      if (requests[i].subject == subject && (file.empty() || matchesPattern(name, file))) {
        // A match uses up everything up to and including itself, so shares must be expected in the
        // order they were made, though others may lie between. With A and B shared, expecting B
        // first leaves nothing for A. A failed check leaves the mark where it was.
        run_.sharedMark = i + 1;
        expect(c, true, "", "");
        return;
      }
      if (seen.size() < 200) seen += (seen.empty() ? "" : ", ") + dquote(requests[i].subject) + " with " + name;
    }
    expect(c, false, "a share of " + dquote(subject) + (file.empty() ? "" : " with " + quote(file)),
           seen.empty() ? "no further share request" : seen);
  }

  void expectOpened(const ScriptCommand& c) {
    const auto& urls = openedUrls();
    if (run_.openedMark > urls.size()) run_.openedMark = 0;
    std::string seen;
    for (std::size_t i = run_.openedMark; i < urls.size(); ++i) {
      // The whole address must be equal, with no pattern or partial match. The mark moves as in
      // expectShared: past the match on success, not at all on failure.
      if (urls[i] == c.words[0]) {
        run_.openedMark = i + 1;
        expect(c, true, "", "");
        return;
      }
      if (seen.size() < 200) seen += (seen.empty() ? "" : ", ") + urls[i];
    }
    expect(c, false, quote(c.words[0]) + " opened", seen.empty() ? "no further address opened" : seen);
  }

  void expectTappable(const ScriptCommand& c) {
    const std::string& path = c.words[0];
    const std::string what = quote(path) + " tappable";
    const GameObject* o = automation::findObject(path);
    if (!o || !o->activeInHierarchy()) {
      expect(c, false, what, o ? "inactive" : "no object at that path");
      return;
    }
    std::optional<Vec2> p;
    std::string why;
    // A point given in the script is used as it stands, which allows testing a particular spot of
    // a large object; otherwise the point is the one a tap command would use.
    if (c.numbers.size() == 2)
      p = Vec2(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
    else
      p = automation::tapPoint(*o, why);
    if (!p) {
      expect(c, false, what, "no tap point: expected " + why);
      return;
    }
    const GameObject* taker = automation::pressTaker(*p);
    // A child taking the press counts, as a label on a button may be what lies under the finger.
    // Something else covering the object, or a parent taking the press, does not.
    const bool held = taker && (taker == o || taker->isDescendantOf(*o));
    char at[64];
    std::snprintf(at, sizeof at, " at (%.1f, %.1f)", p->x, p->y);
    expect(c, held, what + at, taker ? "the tap taken by " + quote(taker->path()) : "the tap taken by nothing");
  }

  void assignColor(const ScriptCommand& c) {
    const Color color{static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]),
                      static_cast<float>(c.numbers[2]), static_cast<float>(c.numbers[3])};
    ColorPicker* picker = nullptr;
    // The active scene is searched before the persistent one, so its picker wins. The walk over
    // objects is not cut short; the callback ignores the rest once a picker is found.
    for (Scene* s : {&engine().activeScene(), &engine().persistentScene()}) {
      s->forEachObject([&](GameObject& o) {
        if (picker || !o.activeInHierarchy()) return;
        if (auto* p = o.getComponent<ColorPicker>(); p && p->isActiveAndEnabled()) picker = p;
      });
      if (picker) break;
    }
    if (picker) {
      picker->setColor(color);
      return;
    }
    fail(c, "no color picker in this scene");
  }

  ScriptRun& run_;
};

}  // namespace

// Replaces whatever was installed before. The reference from crossSceneAccess refers to this same
// slot, so it shows the new access too.
void installCrossSceneAccess(CrossSceneAccess access) { accessSlot() = std::move(access); }
const CrossSceneAccess& crossSceneAccess() { return accessSlot(); }

// Meant to be called once per frame: each call counts as a frame for steps, so a second one would
// shorten frame waits and press a tap's down and up together.
void AutomationDriver::beforeFrame() { Runner(run_).frame(); }

}  // namespace vl
