/*
 * Formats each line, prints it to stderr when its level and the quiet flag allow, and keeps it in
 * a bounded queue that recent() and contains() read. One State, made on first use, holds the queue
 * and both settings, and its mutex guards every access.
 */
#include "platform/os/log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace vl::log {
namespace {

constexpr std::size_t kKeptLines = 4096;

struct State {
  std::mutex mutex;
  std::deque<std::string> lines;
  // Looks at the first character only, so "0" and "01" are both quiet; unset or empty is loud.
  bool quiet = [] {
    const char* env = std::getenv("VORLANTO_LOG");
    return env != nullptr && env[0] == '0';
  }();
  Level lowest = [] {
    const char* env = std::getenv("VORLANTO_LOG");
    return printedFrom(env ? env : "");
  }();
};

State& state() {
  static State s;
  return s;
}

const char* levelName(Level level) {
  switch (level) {
    case Level::debug: return "debug";
    case Level::info: return "info";
    case Level::warn: return "warn";
    case Level::error: return "error";
  }
  return "?";
}

}  // namespace

void write(Level level, std::string_view tag, std::string_view text) {
  std::string line;
  line.reserve(tag.size() + text.size() + 3);
  line.append("[").append(tag).append("] ").append(text);
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.quiet && level >= s.lowest) std::fprintf(stderr, "%-5s %s\n", levelName(level), line.c_str());
  // At 4096 lines the oldest leaves before the new one enters, so the queue stays within
  // kKeptLines.
  if (s.lines.size() == kKeptLines) s.lines.pop_front();
  s.lines.push_back(std::move(line));
}

void setQuiet(bool q) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const char* env = std::getenv("VORLANTO_LOG");
  // The variable beats the argument: with VORLANTO_LOG=debug, setQuiet(true) leaves the log loud.
  s.quiet = (env != nullptr) ? env[0] == '0' : q;
}

Level printedFrom(std::string_view variable) { return variable == "debug" ? Level::debug : Level::info; }

Level printedFrom() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.lowest;
}

bool quiet() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.quiet;
}

std::vector<std::string> recent() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

bool contains(std::string_view fragment) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& l : s.lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void clearRecent() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

}  // namespace vl::log
