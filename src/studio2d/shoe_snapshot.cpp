// The designer's snapshot: the shoe photographed once through ShoeCam (its
// pixels copied back without the frame waiting), then encoded and put in
// place away from the frame thread (snapshot_ring.h).
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/tasks.h"
#include "platform/core/game_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/async_readback.h"
#include "platform/os/log.h"
#include "platform/os/services.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "shell/preference_keys.h"
#include "studio2d/shoe_design_manager.h"
#include "studio2d/snapshot_ring.h"

namespace vl {

namespace {

constexpr float kSaveFailedSeconds = 3;

// Runs `job` on a worker and `done` with its result on the frame thread. The
// task belongs to the app, so a scene change cannot drop the commit of a
// picture that is already in place; `done` checks the room is still there.
void runSaveJob(std::function<bool()> job, std::function<void(bool)> done) {
  runAppTask(std::move(job), std::move(done));
}

}  // namespace

void ShoeDesignManager::OpenSaveQuestion() {
  if (SaveQuestion) SaveQuestion->setActive(true);
}

void ShoeDesignManager::SaveShoe() {
  if (saving_) return;  // one picture at a time; the button is on its way out
  PreferenceStore& prefs = preferences();
  // The hint goes at once; its stage moves on once a picture is really saved.
  if (prefs.getInt(keys::firstTime) == 0) {
    if (BG) BG->setActive(false);
    if (Hand) Hand->setActive(false);
  }
  if (!ShoeCam) return;
  saving_ = true;
  Ref<ShoeDesignManager> self = this;
  // ShoeCam draws in this frame's render step; its picture comes back a few
  // frames later, without the frame waiting for the GPU, and a worker
  // encodes it from the read-back's own buffer: no copy of it is made.
  auto png = std::make_shared<std::vector<std::uint8_t>>();
  auto encode = [png](std::span<const std::uint8_t> rows, int w, int h) {
    *png = gfx::encodePngRows(rows, w, h, gfx::RowOrder::bottomUp);
  };
  const ReadbackId photo = requestCameraRows(*ShoeCam, encode, [self, png](bool ok) {
    if (!ok) png->clear();
    // The ring is read when the picture is here: the counters are the ones
    // the write will move.
    const SavePlan plan = planSave(readSaveRing(preferences()));
    const std::string root = dataFolder().root();
    const std::string fullPath = root + "/" + plan.file;
    runSaveJob(
        [root, plan, png] { return writeSnapshotFile(root, plan.file, *png); },
        [self, plan, fullPath](bool ok) {
          if (ok) {
            commitSave(preferences(), plan, fullPath);
            if (preferences().getInt(keys::firstTime) == 0) preferences().setInt(keys::firstTime, 1);
          }
          else log::warn("Designer", "the design could not be written to " + plan.file + "; the stored ones are kept");
          ShoeDesignManager* m = self.get();
          if (!m) return;
          m->saving_ = false;
          if (ok) m->onSaved();
          else m->onSaveFailed();
        });
  });
  if (!photo) {
    // Nothing draws in this run, so no picture will come.
    log::warn("Designer", "the shoe cannot be photographed here; nothing was saved");
    saving_ = false;
    onSaveFailed();
  }
}

void ShoeDesignManager::onSaved() {
  playTweenOf(SavedMsg, 0);
  playTweenOf(SavedMsg, 1);
  playTweenOf(BtnSaveShoes, 1);
  playTweenOf(BtnDone, 1);
  if (Modes) Modes->setActive(true);
  if (!pendingScene_.empty()) ChangeScene(std::exchange(pendingScene_, {}));
}

void ShoeDesignManager::onSaveFailed() {
  pendingScene_.clear();
  if (LoadingDialog) LoadingDialog->setActive(false);
  if (SaveFailed) {
    SaveFailed->setActive(true);
    invoke("HideSaveFailed", kSaveFailedSeconds, [this] {
      if (SaveFailed) SaveFailed->setActive(false);
    });
  }
}

void ShoeDesignManager::BtnSaveYes() {
  // The scene changes once the picture is in place (or stays, saying why not).
  if (SaveQuestion) SaveQuestion->setActive(false);
  pendingScene_ = currentSceneName;
  if (LoadingDialog) LoadingDialog->setActive(true);
  SaveShoe();
}

void ShoeDesignManager::BtnSaveNo() { ChangeScene(currentSceneName); }

}  // namespace vl
