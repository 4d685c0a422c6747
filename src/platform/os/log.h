#pragma once
// Log: one line per event, "[tag] text".
//
// Nothing in the game depends on what is logged. Information, warnings and
// errors go to stderr; debug lines only with VORLANTO_LOG=debug, and nothing
// with VORLANTO_LOG=0 or while the log is quiet (tests are quiet unless
// VORLANTO_LOG is set). Every line, debug too, is kept in memory so tests can
// ask whether it was written.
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

// Quiet: lines are only kept in memory. Defaults to loud; a set VORLANTO_LOG
// overrides it (0 quiet, anything else loud).
void setQuiet(bool quiet);
bool quiet();

// The lowest level printed: `info`, or `debug` when VORLANTO_LOG=debug.
Level printedFrom();
// Reads a VORLANTO_LOG value ("" when unset) as that lowest level.
Level printedFrom(std::string_view variable);

// The newest lines (at most a few thousand) as "[tag] text", oldest first.
std::vector<std::string> recent();
bool contains(std::string_view fragment);
void clearRecent();

}  // namespace vl::log
