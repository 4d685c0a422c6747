#pragma once
// The preference store's writer thread (internal). It owns the database and
// is fed whole frames, in order; each frame becomes one transaction. A batch
// whose commit failed is kept and laid under the next one, so the retry is
// one transaction too and later writes still win.
#include "platform/store/preference_store.h"
#include "platform/store/store_database.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace vl::store {

class StoreWriter {
 public:
  // `committed` is what the database holds now; the writer keeps it up to
  // date so it can rebuild a fresh file if the current one gets damaged.
  StoreWriter(std::filesystem::path file, StoreDatabase db, ValueMap committed);
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;
  ~StoreWriter();

  void submit(Batch batch);
  void requestCheckpoint();
  // Waits until everything submitted so far has been tried; false when
  // changes still wait for a retry.
  bool flush();
  // Writes what is queued, tries a waiting retry once more, checkpoints and
  // joins the thread.
  void stop();

  PreferenceStoreStats stats() const;
  // Moves the notices for the player written since the last call to `out`.
  void takeNotices(std::deque<StoreNotice>& out);

 private:
  struct Job {
    Batch batch;
    bool checkpoint = false;
  };

  void run();
  void write(Batch batch);
  int attempt(const Batch& batch);
  bool rebuild();
  void doCheckpoint();

  std::filesystem::path file_;

  // Shared with the frame thread, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  uint64_t submitted_ = 0;
  uint64_t finished_ = 0;
  bool stopping_ = false;
  PreferenceStoreStats stats_;
  std::deque<StoreNotice> notices_;

  // Writer thread only.
  StoreDatabase db_;
  ValueMap committed_;
  Batch retry_;
  bool needsEverything_ = false;  // the file is fresh and lacks committed_
  uint64_t failuresInRow_ = 0;

  std::thread thread_;
};

}  // namespace vl::store
