/*
 * Turns the command-line arguments into an AppOptions in one pass from left to right, and holds
 * the help and version texts. The first bad argument ends the pass: its message goes into error
 * beside the options filled so far, so a caller checks error before using them. A repeated option
 * keeps its last value. Help and version are only flagged here and the pass goes on, so "--help
 * --bogus" still gives an error.
 */
#include "platform/os/app_options.h"

#include <charconv>

namespace vl {
namespace {

// The whole text must be the number: for "60fps" from_chars stops at the f, so the end check
// returns false, though out already holds 60. Empty text, leading spaces and a plus sign fail too.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first lowercase x, so "1280x720x2" fails on the leftover in "720x2". On failure w
// and h may already be overwritten.
bool parseSize(std::string_view s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

}  // namespace

const char* optionsHelp() {
  return "usage: vorlanto [options]\n"
         "  --help              print these options and exit\n"
         "  --version           print the game's version and exit\n"
         "  --data-dir DIR      per-user data folder (default $XDG_DATA_HOME/vorlanto)\n"
         "  --headless          no display: off-screen drawing, silent audio, fixed frame time\n"
         "  --fps N             simulated frames per second when headless (default 60)\n"
         "  --seed N            seed of the random numbers, for repeatable runs\n"
         "  --size WxH          window or off-screen size in pixels (default 1280x720)\n"
         "  --scene NAME|INDEX  start in another scene than \"home\" (development)\n"
         "  --script FILE       drive the game with an automation script; exit 0 when every\n"
         "                      expectation held, 1 otherwise\n"
         "  --frames N          stop after N frames (headless without a script: 180)\n"
         "  --screenshot FILE   write the last frame as a PNG and exit\n"
         "  --stats FILE        write frame timings and peak memory as JSON at exit\n";
}

const char* versionLine() { return "vorlanto " VORLANTO_VERSION; }

ParsedOptions parseOptions(std::span<const std::string_view> args) {
  ParsedOptions r;
  AppOptions& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Moves i onto the value so the loop does not read it as an option. The value is taken as it
    // stands, even with dashes: "--script --headless" names a script called --headless.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) {
        r.error = "option " + std::string(a) + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return r;
      // The comma expression sets the error first, then returns r.
      if (v.empty()) return r.error = "--data-dir needs a folder", r;
      o.dataDir = v;
    } else if (a == "--fps") {
      if (!value(v)) return r;
      if (!parseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000)
        return r.error = "--fps needs a whole number from 1 to 1000, not \"" + std::string(v) + "\"", r;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      // Parsed into a local so that o.seed stays unset on failure. Being unsigned, it refuses
      // "-1", while 0 is a valid seed.
      std::uint64_t s = 0;
      if (!parseNumber(v, s)) return r.error = "--seed needs a whole number, not \"" + std::string(v) + "\"", r;
      o.seed = s;
    } else if (a == "--size") {
      if (!value(v)) return r;
      if (!parseSize(v, o.width, o.height))
        return r.error = "--size needs WIDTHxHEIGHT in pixels, for example 1280x720, not \"" + std::string(v) + "\"",
               r;
    } else if (a == "--scene") {
      if (!value(v)) return r;
      if (v.empty()) return r.error = "--scene needs a scene name or build index", r;
      o.scene = v;
    } else if (a == "--script") {
      if (!value(v)) return r;
      o.script = v;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      int n = 0;
      if (!parseNumber(v, n) || n < 1) return r.error = "--frames needs a positive whole number", r;
      o.frames = n;
    } else if (a == "--screenshot") {
      if (!value(v)) return r;
      o.screenshot = v;
    } else if (a == "--stats") {
      if (!value(v)) return r;
      o.stats = v;
    } else {
      r.error = "unknown option \"" + std::string(a) + "\" (see --help)";
      return r;
    }
  }
  return r;
}

}  // namespace vl
