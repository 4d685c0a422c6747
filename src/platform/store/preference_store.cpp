/*
 * Answers reads from a map in memory and passes changes to a writer that stores them. A setter
 * changes the map at once and notes the change in the frame's batch, which commitFrame() moves to
 * the writer. The writer pointer decides the mode: while it is null, nothing is noted and the
 * store works in memory alone. close() keeps the stopped writer's figures and notices, so both can
 * still be asked for afterwards.
 */
#include "platform/store/preference_store.h"

#include "platform/os/log.h"
#include "platform/store/preference_store_internal.h"
#include "platform/store/store_database.h"
#include "platform/store/store_writer.h"

#include <cassert>
#include <deque>

namespace vl {

namespace store {

// A delete is an entry holding nullopt, so it replaces an older write instead of dropping the key:
// {a: 1, b: 2} with a newer {a: delete} becomes {a: delete, b: 2}.
void mergeInto(Batch& older, Batch&& newer) {
  if (older.empty()) {
    older = std::move(newer);
    return;
  }
  for (auto& [key, value] : newer) older.insert_or_assign(key, std::move(value));
}

void applyTo(ValueMap& values, const Batch& batch) {
  for (const auto& [key, value] : batch) {
    // Tests for presence, not for the value: 0 and the empty text are stored like others.
    if (value) {
      values.insert_or_assign(key, *value);
    } else {
      values.erase(key);
    }
  }
}

}  // namespace store

struct PreferenceStore::State {
  std::filesystem::path file;
  store::ValueMap values;
  store::Batch frame;
  std::unique_ptr<store::StoreWriter> writer;  // null: memory only
  PreferenceStoreStats closedStats;            // the writer's figures once it has stopped
  std::deque<StoreNotice> notices;             // for the player, oldest first

  // Records one change for this frame's batch; the last write of a key wins.
  void record(std::string_view key, std::optional<store::Value> value) {
    // With no writer the batch would never be emptied and would grow for the whole run.
    if (!writer) return;
    if (auto it = frame.find(key); it != frame.end()) {
      it->second = std::move(value);
    } else {
      frame.emplace(std::string(key), std::move(value));
    }
  }

  void set(std::string_view key, store::Value value) {
    auto it = values.find(key);
    if (it != values.end()) {
      // Values of different kinds are unequal, so the number 5 written over the text "5" is a
      // change.
      if (it->second == value) return;  // the same value again is no change
      it->second = std::move(value);
    } else {
      it = values.emplace(std::string(key), std::move(value)).first;
    }
    record(key, it->second);
  }
};

PreferenceStore::PreferenceStore(std::unique_ptr<State> state) : state_(std::move(state)) {}

PreferenceStore::PreferenceStore() : PreferenceStore(std::make_unique<State>()) {}

PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
  if (this != &other) {
    // The store being replaced may still have unsent changes and a running writer; both are
    // settled before its state goes.
    close();
    state_ = std::move(other.state_);
  }
  return *this;
}

PreferenceStore::~PreferenceStore() { close(); }

PreferenceStore PreferenceStore::open(std::filesystem::path file) {
  auto state = std::make_unique<State>();
  state->file = std::move(file);
  std::optional<StoreNotice> notice;
  store::StoreDatabase db = store::StoreDatabase::open(state->file, state->values, notice);
  if (notice) state->notices.push_back(*notice);
  // The open database moves into the writer. If it is not valid no writer is made, and the store
  // runs in memory with whatever was loaded.
  if (db.isValid()) {
    state->writer = std::make_unique<store::StoreWriter>(state->file, std::move(db), state->values);
    log::debug("PreferenceStore", "opened '" + state->file.string() + "' with " +
                                      std::to_string(state->values.size()) + " keys");
  }
  return PreferenceStore(std::move(state));
}

PreferenceStore PreferenceStore::inMemory() { return PreferenceStore(); }

PreferenceStore::State& PreferenceStore::state() const {
  assert(state_ && "a moved-from PreferenceStore cannot be used");
  return *state_;
}

bool PreferenceStore::isPersistent() const { return state().writer != nullptr; }

const std::filesystem::path& PreferenceStore::file() const { return state().file; }

int32_t PreferenceStore::getInt(std::string_view key, int32_t fallback) const {
  const auto& values = state().values;
  const auto it = values.find(key);
  if (it == values.end()) return fallback;
  const auto* number = std::get_if<int32_t>(&it->second);
  return number != nullptr ? *number : fallback;
}

std::string PreferenceStore::getString(std::string_view key) const {
  const auto& values = state().values;
  const auto it = values.find(key);
  if (it == values.end()) return std::string();
  const auto* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : std::string();
}

bool PreferenceStore::hasKey(std::string_view key) const { return state().values.contains(key); }

void PreferenceStore::setInt(std::string_view key, int32_t value) { state().set(key, value); }

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  State& s = state();
  // Compared before copying: saves repeat the same colour texts often.
  if (const auto it = s.values.find(key); it != s.values.end()) {
    if (const auto* text = std::get_if<std::string>(&it->second); text != nullptr && *text == value) return;
  }
  s.set(key, std::string(value));
}

void PreferenceStore::deleteKey(std::string_view key) {
  State& s = state();
  const auto it = s.values.find(key);
  // An absent key is absent on disk too (or its delete is already on its way).
  if (it == s.values.end()) return;
  s.values.erase(it);
  // If the key was set earlier in this frame, the delete takes that entry's place in the batch.
  s.record(key, std::nullopt);
}

void PreferenceStore::commitFrame() {
  State& s = state();
  if (s.frame.empty() || !s.writer) return;
  s.writer->submit(std::move(s.frame));
  // A moved-from map has unspecified content, so it is emptied before the next frame uses it.
  s.frame.clear();
}

// Covers only batches already handed over; changes since the last commitFrame() are not waited
// for. In memory there is nothing to wait for, hence true.
bool PreferenceStore::flush() {
  State& s = state();
  return s.writer ? s.writer->flush() : true;
}

void PreferenceStore::checkpoint() {
  State& s = state();
  if (s.writer) s.writer->requestCheckpoint();
}

// The order matters: the last batch needs the writer running, and figures and notices are taken
// after stop(), so they cover that batch, but before reset() destroys the writer. A second call
// finds no writer and does nothing, and the pointer test lets the destructor run on a moved-from
// store.
void PreferenceStore::close() {
  if (!state_ || !state_->writer) return;
  commitFrame();
  state_->writer->stop();
  state_->closedStats = state_->writer->stats();
  state_->writer->takeNotices(state_->notices);
  state_->writer.reset();
}

PreferenceStoreStats PreferenceStore::stats() const {
  const State& s = state();
  return s.writer ? s.writer->stats() : s.closedStats;
}

// Collects the writer's notices first, then hands out one per call; a caller wanting all of them
// repeats until it gets nothing.
std::optional<StoreNotice> PreferenceStore::takeNotice() {
  State& s = state();
  if (s.writer) s.writer->takeNotices(s.notices);
  if (s.notices.empty()) return std::nullopt;
  const StoreNotice notice = s.notices.front();
  s.notices.pop_front();
  return notice;
}

}  // namespace vl
