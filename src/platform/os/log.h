#pragma once
// Debug log: one line per event, "[tag] text", for developers only.
//
// Nothing in the game depends on what is logged. Lines go to stderr unless the
// log is quiet (tests are quiet unless VORLANTO_LOG=1 is set); the newest lines
// are always kept in memory so tests can ask whether a line was written.
//
// Thread-safe: the store's writer thread logs too.
#include <string>
#include <string_view>
#include <vector>

namespace vl::log {

enum class Level { debug, info, warn, error };

void write(Level level, std::string_view tag, std::string_view text);
inline void debug(std::string_view tag, std::string_view text) { write(Level::debug, tag, text); }
inline void info(std::string_view tag, std::string_view text) { write(Level::info, tag, text); }
inline void warn(std::string_view tag, std::string_view text) { write(Level::warn, tag, text); }
inline void error(std::string_view tag, std::string_view text) { write(Level::error, tag, text); }

// Quiet: lines are only kept in memory. Defaults to loud, or to the value of
// VORLANTO_LOG (0 quiet, 1 loud) when that is set.
void setQuiet(bool quiet);
bool quiet();

// The newest lines (at most a few thousand) as "[tag] text", oldest first.
std::vector<std::string> recent();
bool contains(std::string_view fragment);
void clearRecent();

}  // namespace vl::log
