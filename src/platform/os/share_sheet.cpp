/*
 * Records share requests and, when live, shows them one at a time in a dialog built from UI
 * elements; it also finds the Pictures folder and writes pictures there. `share()` appends to the
 * process-wide state, then hands the request to the active scene's dialog, which shows it, joins
 * it to the open one or queues it. Decoding and copying run as background tasks whose results come
 * back with the number of the request they were started for, so a late result cannot land on a
 * later request. Closing, by button or back key, moves on to the next waiting request. The file
 * functions at the end keep no state and report failure as an empty path.
 */
#include "platform/os/share_sheet.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <system_error>

#include "platform/os/clipboard.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/gfx/image.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/core/scene.h"
#include "platform/core/tasks.h"
#include "platform/ui/ui.h"

namespace vl {
namespace fs = std::filesystem;

namespace {

constexpr int kDialogSortingOrder = 1000;
// One share press asks for its picture and for its text in two requests a
// moment apart (each waits for its own file write); a request this soon after
// the dialog opened belongs to the same press and joins the dialog.
constexpr double kJoinSeconds = 1.5;

// The desktop's stand-in for a phone's share sheet; one per scene at most.
class ShareSheetDialog : public Component {
 public:
  // The buttons made in `built()` refer to these operations by name, so a name changed here must
  // change in the `kButtons` table too.
  ShareSheetDialog() {
    bind("CopyText", [this] { copyText(); });
    bind("SavePicture", [this] { savePicture(); });
    bind("CloseShare", [this] { closeShown(); });
  }

  // The join window is measured from `shownAt_`, and a join does not extend it. With a dialog
  // opened at 10.0, a request at 11.4 joins it and one at 11.5 waits, since 1.5 is not below the
  // limit. A joined request gives only its texts; its file is not shown.
  void enqueue(ShareRequest r) {
    if (showing_ && time().time - shownAt_ < kJoinSeconds) {
      join(std::move(r));
      return;
    }
    waiting_.push_back(std::move(r));
    if (!showing_) showNext();
  }
  bool showing() const { return showing_; }

 private:
  // Builds the elements on the first call and returns the same sheet afterwards. The widget
  // pointers are null until then, so `showNext()` calls this before it touches them. Only the
  // texts and the picture change between requests.
  GameObject& built() {
    if (sheet_) return *sheet_;
    GameObject& root = gameObject();
    GameObject& dim = ui::createElement(root, "Backdrop", {0, 0}, {kCanvasWidth, kCanvasHeight});
    dim.addComponent<ui::Image>().color = {0.08f, 0.03f, 0.12f, 0.6f};

    GameObject& sheet = ui::createElement(dim, "Sheet", {0, 0}, {960, 540});
    sheet.addComponent<ui::Image>().setSprite("UI/Panels/PanelWide");
    sheet_ = &sheet;

    GameObject& title = ui::createElement(sheet, "Title", {0, 206}, {800, 60});
    auto& tt = title.addComponent<ui::Text>();
    tt.text = "Share";
    tt.fontSize = 44;
    tt.color = {0.42f, 0.20f, 0.58f, 1};

    // The picture is 16 units smaller than its frame both ways (424 against 440, 240 against 256),
    // which leaves a border of the frame's color.
    GameObject& frame = ui::createElement(sheet, "Frame", {-200, 22}, {440, 256});
    frame.addComponent<ui::Image>().color = {0.93f, 0.89f, 0.97f, 1};
    GameObject& pic = ui::createElement(frame, "Picture", {0, 0}, {424, 240});
    auto& pi = pic.addComponent<ui::Image>();
    pi.preserveAspect = true;
    pi.raycastTarget = false;
    picture_ = &pi;

    GameObject& subject = ui::createElement(sheet, "Subject", {225, 110}, {390, 50});
    auto& st = subject.addComponent<ui::Text>();
    st.fontSize = 34;
    st.hAlign = gfx::HAlign::left;
    st.color = {0.24f, 0.14f, 0.34f, 1};
    subject_ = &st;

    GameObject& body = ui::createElement(sheet, "Body", {225, -10}, {390, 180});
    auto& bt = body.addComponent<ui::Text>();
    bt.font = "fonts/Quicksand-Bold";
    bt.fontSize = 21;
    bt.hAlign = gfx::HAlign::left;
    bt.vAlign = gfx::VAlign::top;
    bt.color = {0.35f, 0.27f, 0.42f, 1};
    body_ = &bt;

    GameObject& status = ui::createElement(sheet, "Status", {0, -140}, {860, 36});
    auto& stt = status.addComponent<ui::Text>();
    stt.font = "fonts/Quicksand-Bold";
    stt.fontSize = 22;
    stt.color = {0.30f, 0.55f, 0.35f, 1};
    status_ = &stt;

    GameObject& row = ui::createElement(sheet, "Buttons", {0, -198}, {900, 72});
    // One row per button: element name, label, bound operation, x position. The positions are 285
    // apart and the buttons 260 wide, so 25 units stay free between neighbours.
    const struct {
      const char* name;
      const char* label;
      const char* operation;
      float x;
    } kButtons[] = {{"CopyText", "Copy text", "CopyText", -285},
                    {"SavePicture", "Save picture", "SavePicture", 0},
                    {"Close", "Close", "CloseShare", 285}};
    for (const auto& b : kButtons) {
      GameObject& button = ui::createElement(row, b.name, {b.x, 0}, {260, 66});
      button.addComponent<ui::Image>().setSprite("UI/Panels/Toast");
      button.addComponent<ui::Button>().addOnClick({this, b.operation, {}});
      GameObject& label = ui::createElement(button, "Label", {0, 2}, {240, 50});
      auto& lt = label.addComponent<ui::Text>();
      lt.text = b.label;
      lt.fontSize = 28;
      lt.color = Color::white();
    }
    return sheet;
  }

  // Opens the oldest waiting request, or hides the dialog when none is left. Hiding only
  // deactivates the object: the sheet stays built for the next request in this scene.
  void showNext() {
    if (waiting_.empty()) {
      showing_ = false;
      gameObject().setActive(false);
      return;
    }
    shown_ = std::move(waiting_.front());
    waiting_.pop_front();
    built();
    // The picture is decoded in the background and shows when ready; a
    // file that is no picture leaves the frame empty.
    picture_->sprite = nullptr;
    // An image without a sprite is a plain filled rectangle, as the backdrop is; alpha 0 keeps
    // that from showing while the picture is decoded.
    picture_->color = Color{0, 0, 0, 0};
    // Numbers this opening. If request 1's picture is ready only after request 2 opened, its
    // callback holds 1 while `shownCount_` is 2, and the image is dropped.
    const std::uint64_t shown = ++shownCount_;
    // The file name is copied into both lambdas, because `shown_` may hold another request by the
    // time they run.
    runTask(
        *this, [file = shown_.file] { return gfx::loadImage(file); },
        [this, shown, file = shown_.file](gfx::Image img) {
          if (shown != shownCount_ || !img.isValid()) return;
          picture_->sprite = std::make_shared<const Picture>(std::move(img), file);
          picture_->color = Color::white();
        });
    subject_->text = shown_.subject;
    body_->text = shown_.body;
    status_->text.clear();
    showing_ = true;
    // Restarts the join window for a queued request as well, at the moment it opens rather than
    // when it was made.
    shownAt_ = time().time;
    gameObject().setActive(true);
  }

  // The shown picture stays; the texts are offered together.
  void join(const ShareRequest& r) {
    // Subject "Hi" and body "Look" become "Hi\nLook"; if one is empty the other stands alone, and
    // if both are, nothing is added. Text the body already contains is not added twice.
    const std::string more = r.subject.empty() ? r.body : r.body.empty() ? r.subject : r.subject + "\n" + r.body;
    if (more.empty() || shown_.body.find(more) != std::string::npos) return;
    shown_.body += (shown_.body.empty() ? "" : "\n") + more;
    // `shown_` and the widget are both updated: `copyText()` reads `shown_`, not the widget.
    body_->text = shown_.body;
  }

  void copyText() {
    std::string text = shown_.subject;
    if (!text.empty() && !shown_.body.empty()) text += "\n";
    text += shown_.body;
    setClipboardText(text);
    status_->text = "Copied to the clipboard";
  }

  // If another request has opened by the time the copy ends, only the status line is skipped; the
  // file is still written.
  void savePicture() {
    // The copy is written in the background; the status follows it.
    const std::uint64_t shown = shownCount_;
    runTask(
        *this, [file = shown_.file] { return savePictureCopy(file); },
        [this, shown](const fs::path& saved) {
          if (shown != shownCount_) return;
          status_->text = saved.empty() ? "The picture could not be saved" : "Saved to " + saved.string();
        });
  }

 public:
  // Shared by the Close button and the back key. The check keeps a call on a hidden dialog from
  // opening anything; on a shown one, the next waiting request opens at once.
  void closeShown() {
    if (!showing_) return;
    showNext();
  }

 private:

  // Requests behind the shown one, oldest at the front.
  std::deque<ShareRequest> waiting_;
  ShareRequest shown_;
  std::uint64_t shownCount_ = 0;  // which request a finished task was for
  double shownAt_ = 0;            // game time the shown request opened
  bool showing_ = false;
  // Null until `built()` has run, which is also how it knows whether to build.
  GameObject* sheet_ = nullptr;
  ui::Image* picture_ = nullptr;
  ui::Text* subject_ = nullptr;
  ui::Text* body_ = nullptr;
  ui::Text* status_ = nullptr;
};

// State shared by the whole process. The request list outlives scenes, while the dialog belongs to
// one, so users of `dialog` check it for null.
struct ShareState {
  bool live = false;
  std::vector<ShareRequest> requests;
  Ref<ShareSheetDialog> dialog;
};

ShareState& st() {
  static ShareState s;
  return s;
}

// Reuses the dialog only if it lives in the active scene and is not about to be destroyed.
// Otherwise a new canvas and dialog take its place in the state, starting with an empty queue.
ShareSheetDialog& dialogInActiveScene() {
  ShareState& s = st();
  if (ShareSheetDialog* d = s.dialog.get(); d && &d->scene() == &engine().activeScene() && !d->gameObject().destroyPending())
    return *d;
  GameObject& canvas = ui::createCanvas(engine().activeScene(), "ShareSheet", kDialogSortingOrder);
  auto& d = canvas.addComponent<ShareSheetDialog>();
  s.dialog = &d;
  return d;
}

// An unset variable and an empty one look the same to the callers.
std::string envText(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; empty when absent.
fs::path picturesFromUserDirs(const fs::path& home) {
  fs::path config = envText("XDG_CONFIG_HOME");
  if (config.empty() || !config.is_absolute()) config = home / ".config";
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    if (!line.starts_with(key)) continue;
    std::string v = line.substr(key.size());
    // Quotes are removed only as a pair. The size check keeps a single quote character from
    // counting as both ends.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // "$HOME/Pictures" leaves "/Pictures" after the first five characters. `relative_path()` drops
    // the leading slash; joining an absolute path would replace `home` instead of extending it.
    if (v.starts_with("$HOME")) return home / fs::path(v.substr(5)).relative_path();
    // A value of neither form is passed over and the search goes on with the next line.
    if (fs::path(v).is_absolute()) return v;
  }
  return {};
}

}  // namespace

void share(ShareRequest request) {
  ShareState& s = st();
  log::info("Share", "\"" + request.subject + "\" with " + request.file);
  // Recorded as a copy, before the live check and before the request is moved into the dialog
  // below.
  s.requests.push_back(request);
  if (!s.live || !hasEngine()) return;
  dialogInActiveScene().enqueue(std::move(request));
}

HookId installShareSheet(Engine& engine) {
  // In the input phase, before any component's update: the open dialog takes
  // the back key, so a scene whose back key leaves never sees that press.
  return engine.addHook(Phase::input, [] {
    // The showing test must come first: it leaves the key press untaken when no dialog is open,
    // and it guarantees that the dialog pointer is not null for the call after it.
    if (shareSheetShowing() && input().takeKeyPress("back")) st().dialog->closeShown();
  });
}

void setShareSheetLive(bool live) { st().live = live; }
bool shareSheetLive() { return st().live; }
// A dialog inside a deactivated parent counts as not showing, so it does not take the back key.
bool shareSheetShowing() {
  const ShareSheetDialog* d = st().dialog.get();
  return d && d->showing() && d->gameObject().activeInHierarchy();
}
// Returns the live list, not a copy: later shares and clears change it, and references to its
// elements may not survive them.
const std::vector<ShareRequest>& shareRequests() { return st().requests; }
void clearShareRequests() { st().requests.clear(); }

fs::path picturesFolder() {
  // A relative value is passed over like an unset one.
  const fs::path direct = envText("XDG_PICTURES_DIR");
  if (!direct.empty() && direct.is_absolute()) return direct;
  const fs::path home = envText("HOME");
  if (home.empty()) return {};
  if (fs::path fromFile = picturesFromUserDirs(home); !fromFile.empty()) return fromFile;
  return home / "Pictures";
}

namespace {

// A free name for `name` in the Pictures folder (created when missing); empty
// without a folder.
fs::path freePictureName(std::string_view name) {
  const fs::path folder = picturesFolder();
  if (folder.empty()) {
    log::warn("Share", "no Pictures folder to save into (HOME is not set)");
    return {};
  }
  std::error_code ec;
  // The error is not looked at here. If the folder could not be made, the caller's copy or write
  // into it fails and logs that.
  fs::create_directories(folder, ec);
  std::string safe(name);
  for (char& c : safe)
    if (c == ':') c = '-';
  const fs::path stem = fs::path(safe).stem(), ext = fs::path(safe).extension();
  fs::path target = folder / safe;
  // Tries "cat.png", then "cat (2).png", "cat (3).png" and so on up to 999. `exists()` gives false
  // on an error, so the loop ends there and the trouble shows up when the file is written.
  for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
    target = folder / (stem.string() + " (" + std::to_string(n) + ")" + ext.string());
  return target;
}

}  // namespace

fs::path savePictureCopy(const fs::path& file) {
  const fs::path target = freePictureName(file.filename().string());
  if (target.empty()) return {};
  std::error_code ec;
  // With `copy_options::none` an existing target makes the copy fail, so a file that appeared
  // after the name was chosen is not replaced.
  if (!fs::copy_file(file, target, fs::copy_options::none, ec)) {
    log::warn("Share", "could not save " + file.string() + " into " + target.parent_path().string() + ": " +
                           ec.message());
    return {};
  }
  log::info("Share", "saved " + target.string());
  return target;
}

#ifdef __ANDROID__
std::string insertIntoMediaStore(std::string_view name, std::span<const std::uint8_t> png);  // media_store_android.cpp
#endif

fs::path savePictureBytes(std::string_view name, std::span<const std::uint8_t> png) {
#ifdef __ANDROID__
  // A phone keeps its pictures in the MediaStore (docs/android.md).
  return insertIntoMediaStore(name, png);
#endif
  const fs::path target = freePictureName(name);
  if (target.empty()) return {};
  // The inner block closes the stream before a failed file is removed.
  bool ok = false;
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // The flush is part of the test because a small picture may sit wholly in the stream's buffer,
    // where a full disk has not yet been noticed.
    ok = out && out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size())) && out.flush();
  }
  if (!ok) {
    std::error_code ec;
    fs::remove(target, ec);
    log::warn("Share", "could not write the picture " + target.string());
    return {};
  }
  log::info("Share", "saved " + target.string());
  return target;
}

}  // namespace vl
