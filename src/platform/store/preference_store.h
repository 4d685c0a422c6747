#pragma once
// The persistent key-value store: 32-bit integers and texts under text keys,
// kept across restarts in an SQLite database in the data folder.
//
// How it behaves:
// - Every value lives in memory. Reads never touch the disk and see every
//   write at once, from any scene.
// - A key holds one kind at a time. Writing the other kind replaces it.
//   Reading an integer from a text key gives the fallback; reading a text
//   from an integer key gives the empty text.
// - Writes are collected per frame. The game loop calls commitFrame() once
//   after each frame's steps; the frame's changed keys (the last write of
//   each key, deletes included) go to a writer thread as one batch, which
//   commits them in one transaction. A frame without changes writes nothing,
//   and writing a value a key already holds is no change. A crash therefore
//   loses at most the frames not yet committed, and never half a frame.
// - After each checkpoint the writer keeps a last good copy of the file,
//   "<file>.bak", replaced atomically (a crash leaves the old copy or the new).
// - A database that cannot be opened or is damaged is moved aside (renamed
//   "<file>.corrupt-<time>", with its -wal and -shm files, kept for recovery)
//   and a fresh one is started with what can be restored: the last good
//   copy, overlaid with every value the damaged file still gives. If even
//   that fails the store keeps its values in memory for this run.
// - A file that can only be read (a read-only folder or file) shows its
//   values; changes stay in memory for this run. A commit that fails (disk full, I/O error) keeps
//   the values in memory and is tried again, merged in front of the next
//   frame's batch. Each of these writes a "[PreferenceStore] ..." log line,
//   and the ones a player should know of leave a notice (takeNotice) for the
//   game to show (StoreNotice): a failed save (once per run of failures, and
//   again when a retry succeeds), a restored or read-only file. Changes
//   still unwritten at close show in stats().keysAwaitingRetry.
// - The database runs in WAL mode with synchronous=NORMAL: a killed process
//   loses nothing that was committed; a power cut may lose the last commits.
//
// Rules of use:
// - Call every member from the frame thread. The writer thread is internal.
// - flush() waits for the disk; call it where waiting is fine (tests, close).
//   checkpoint() folds the WAL into the database; call it on pause, minimise
//   and close (it does not block).
// - close(), or the destructor, commits what is pending, waits for the
//   writer, checkpoints and stops the thread. After close the values stay
//   readable and writable, in memory only.
//
// Depends on SQLite3 and the log. Movable, not copyable.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vl {

// What the writer thread has done so far (for benchmarks and the debug log).
// What the player should be told about their stored data; the game words it.
enum class StoreNotice {
  saveFailed,        // a commit failed; the values wait in memory and are retried
  savedAgain,        // a retry after failures succeeded
  restoredFromCopy,  // the file was damaged; its last good copy (and whatever
                     // the damaged file still gave) was restored
  restoredPartly,    // the file was damaged and had no good copy; what it still
                     // gave was kept
  restoreFailed,     // the file was damaged and nothing could be read back
  readOnly,          // the file is readable only: stored values show, changes
                     // stay in memory this run
};

struct PreferenceStoreStats {
  uint64_t framesHanded = 0;      // batches given to the writer
  uint64_t commits = 0;           // transactions that succeeded
  uint64_t failedCommits = 0;     // transactions that failed and wait for a retry
  uint64_t checkpoints = 0;
  uint64_t copies = 0;            // last good copies written (after checkpoints)
  std::size_t lastCommitKeys = 0; // keys in the last successful transaction
  std::size_t keysAwaitingRetry = 0;
  double lastCommitMs = 0;        // writer-thread time of the last successful transaction
  double maxCommitMs = 0;
  double totalCommitMs = 0;
};

class PreferenceStore {
 public:
  // Opens (or creates) the database at `file`, creating its folder, and
  // loads every value. Never fails: see above for damaged files.
  static PreferenceStore open(std::filesystem::path file);

  // A store that never touches the disk (tests, or a run without a data folder).
  static PreferenceStore inMemory();

  PreferenceStore();  // same as inMemory()
  PreferenceStore(PreferenceStore&&) noexcept;
  PreferenceStore& operator=(PreferenceStore&&) noexcept;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  ~PreferenceStore();

  // True while values reach a database (false for inMemory, after close, or
  // when no database could be opened).
  bool isPersistent() const;
  const std::filesystem::path& file() const;

  int32_t getInt(std::string_view key, int32_t fallback = 0) const;
  std::string getString(std::string_view key) const;
  bool hasKey(std::string_view key) const;

  void setInt(std::string_view key, int32_t value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);

  // Hands this frame's changes to the writer (does not wait).
  void commitFrame();
  // Waits until every handed batch has been tried. False when some changes
  // are still waiting for a retry after a failed commit.
  bool flush();
  // Asks the writer to fold the WAL into the database (does not wait).
  void checkpoint();
  void close();

  PreferenceStoreStats stats() const;

  // The oldest notice for the player not yet handed out, once each; nothing
  // when there is none. Call it from the frame thread, as often as you like.
  std::optional<StoreNotice> takeNotice();

 private:
  struct State;
  explicit PreferenceStore(std::unique_ptr<State> state);
  State& state() const;

  std::unique_ptr<State> state_;
};

}  // namespace vl
