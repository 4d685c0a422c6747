#pragma once
// Inside the preference store: the value maps shared by the frame side and
// the writer thread, and the hooks tests use to make the disk misbehave.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace vl::store {

using Value = std::variant<int32_t, std::string>;

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// One frame's changes, the last write of each key: a value to store, or
// nullopt for a delete.
using Batch = std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>>;

// Lays `newer` over `older`: a key written in both keeps the newer write.
void mergeInto(Batch& older, Batch&& newer);

// Applies a batch to a map of values.
void applyTo(ValueMap& values, const Batch& batch);

namespace testing {
// Makes the next `count` transactions of every store fail as a full disk
// would (after their statements ran, before COMMIT).
void failNextCommits(int count);
// Makes every store open its file as SQLite opens one the process may not
// write to (a read-only folder or file, which root cannot get from chmod).
void openReadOnly(bool on);
}  // namespace testing

}  // namespace vl::store
