/*
 * Keeps one process-wide, mutex-guarded list of named wall-clock times.
 */
#include "platform/core/startup_marks.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace vl {
namespace {

struct Marks {
  std::mutex lock;
  std::vector<std::pair<std::string, double>> list;
};

Marks& marks() {
  // Built on the first call, so even static initialisers may mark.
  static Marks m;
  return m;
}

}  // namespace

void markStartup(std::string_view step) {
  // Read before locking, so waiting for the mutex doesn't delay the recorded moment.
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  Marks& m = marks();
  const std::lock_guard hold(m.lock);
  if (std::none_of(m.list.begin(), m.list.end(), [&](const auto& e) { return e.first == step; }))
    m.list.emplace_back(std::string(step), now);
}

std::vector<std::pair<std::string, double>> startupMarks() {
  Marks& m = marks();
  const std::lock_guard hold(m.lock);
  // The copy is complete before the lock goes.
  return m.list;
}

void clearStartupMarks() {
  Marks& m = marks();
  const std::lock_guard hold(m.lock);
  m.list.clear();
}

}  // namespace vl
