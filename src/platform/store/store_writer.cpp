#include "platform/store/store_writer.h"

#include "platform/os/log.h"
#include "platform/core/elapsed.h"

#include <chrono>

namespace vl::store {

namespace {
constexpr std::string_view kTag = "PreferenceStore";
}  // namespace

StoreWriter::StoreWriter(std::filesystem::path file, StoreDatabase db, ValueMap committed)
    : file_(std::move(file)), db_(std::move(db)), committed_(std::move(committed)) {
  thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() { stop(); }

void StoreWriter::submit(Batch batch) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{std::move(batch), false});
    ++submitted_;
    ++stats_.framesHanded;
  }
  wake_.notify_one();
}

void StoreWriter::requestCheckpoint() {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{{}, true});
    ++submitted_;
  }
  wake_.notify_one();
}

bool StoreWriter::flush() {
  std::unique_lock lock(mutex_);
  const uint64_t target = submitted_;
  idle_.wait(lock, [&] { return finished_ >= target; });
  return stats_.keysAwaitingRetry == 0;
}

void StoreWriter::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

PreferenceStoreStats StoreWriter::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

void StoreWriter::takeNotices(std::deque<StoreNotice>& out) {
  std::lock_guard lock(mutex_);
  for (auto& notice : notices_) out.push_back(notice);
  notices_.clear();
}

void StoreWriter::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) break;  // stopping, and everything is written
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    if (job.checkpoint) {
      // A retry waiting since a failed commit gets its chance before the
      // checkpoint, which is the last write before a pause.
      if (!retry_.empty()) write({});
      doCheckpoint();
    } else {
      write(std::move(job.batch));
    }
    {
      std::lock_guard lock(mutex_);
      ++finished_;
    }
    idle_.notify_all();
  }
  if (!retry_.empty()) write({});
  if (!retry_.empty()) {
    log::error(kTag, std::to_string(retry_.size()) + " changed keys could not be written before closing");
  }
  doCheckpoint();
  // Wake any flush() that raced with the stop.
  idle_.notify_all();
}

void StoreWriter::write(Batch batch) {
  Batch merged = std::move(retry_);
  retry_.clear();
  mergeInto(merged, std::move(batch));
  if (merged.empty()) return;

  const auto start = std::chrono::steady_clock::now();
  int rc = attempt(merged);
  if (rc != SQLITE_OK && db_.isValid() && sqlite::isCorruption(rc)) {
    log::warn(kTag, "commit failed: " + db_.describe(rc) + "; starting a fresh file");
    rc = rebuild() ? attempt(merged) : SQLITE_CANTOPEN;
  }
  const bool ok = rc == SQLITE_OK;
  const double ms = msSince(start);

  const bool recovered = ok && failuresInRow_ > 0;
  if (ok) {
    applyTo(committed_, merged);
    if (failuresInRow_ > 0) {
      log::info(kTag, "changes written again after " + std::to_string(failuresInRow_) + " failed commits");
    }
    failuresInRow_ = 0;
  } else {
    // Only the first failure of a run of them is logged: a full disk would
    // otherwise write a line every frame.
    if (failuresInRow_ == 0) {
      log::warn(kTag, "commit of " + std::to_string(merged.size()) + " keys failed: " + db_.describe(rc) +
                          "; values kept in memory, retried with the next commit");
    }
    ++failuresInRow_;
    retry_ = std::move(merged);
  }

  std::lock_guard lock(mutex_);
  // The player hears of the first failure of a run and of its end, not of
  // every retry.
  if (!ok && failuresInRow_ == 1) notices_.push_back(StoreNotice::saveFailed);
  if (ok && recovered) notices_.push_back(StoreNotice::savedAgain);
  if (ok) {
    ++stats_.commits;
    stats_.lastCommitKeys = merged.size();
    stats_.lastCommitMs = ms;
    stats_.totalCommitMs += ms;
    if (ms > stats_.maxCommitMs) stats_.maxCommitMs = ms;
  } else {
    ++stats_.failedCommits;
  }
  stats_.keysAwaitingRetry = retry_.size();
}

int StoreWriter::attempt(const Batch& batch) {
  // Once no database can be opened the values live in memory only for the
  // rest of the run, as when opening fails.
  if (!db_.isValid()) return SQLITE_CANTOPEN;
  if (!needsEverything_) return db_.commit(batch);
  // A fresh file gets everything known to be written plus this batch, in
  // one transaction.
  Batch everything;
  everything.reserve(committed_.size() + batch.size());
  for (const auto& [key, value] : committed_) everything.emplace(key, value);
  for (const auto& [key, value] : batch) everything.insert_or_assign(key, value);
  const int rc = db_.commit(everything);
  if (rc == SQLITE_OK) needsEverything_ = false;
  return rc;
}

bool StoreWriter::rebuild() {
  // The damaged file is kept aside for recovery.
  db_ = StoreDatabase();
  db_ = StoreDatabase::reopenFresh(file_);
  needsEverything_ = true;
  return db_.isValid();
}

void StoreWriter::doCheckpoint() {
  if (!db_.isValid()) return;
  const int rc = db_.checkpoint();
  if (rc != SQLITE_OK) {
    log::warn(kTag, "checkpoint failed: " + db_.describe(rc));
    return;
  }
  // A checkpoint comes on pause and close: the moments the player may not
  // come back from, so the last good copy follows the file there.
  std::string why;
  const bool copied = db_.writeCopy(file_, why) == SQLITE_OK;
  if (!copied) log::warn(kTag, "the last good copy could not be written: " + why);
  std::lock_guard lock(mutex_);
  ++stats_.checkpoints;
  if (copied) ++stats_.copies;
}

}  // namespace vl::store
