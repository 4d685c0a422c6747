#pragma once
// Command-line options of the game.
//
//   vorlanto [options]
//     --help              print the options and exit
//     --version           print the game's version and exit
//     --data-dir DIR      the per-user data folder (default $XDG_DATA_HOME/vorlanto)
//     --headless          no display: off-screen drawing, silent audio, fixed frame time
//     --fps N             simulated frames per second when headless (default 60)
//     --seed N            seed of the random numbers, for repeatable runs
//     --size WxH          window or off-screen size in pixels (default 1280x720)
//     --scene NAME|INDEX  start in another scene than "home" (development)
//     --script FILE       drive the game with an automation script (exits 0 when
//                         every expectation held, 1 otherwise)
//     --frames N          stop after N frames (headless without a script: 180)
//     --screenshot FILE   write the last frame as a PNG and exit
//     --stats FILE        write frame timings and peak memory as JSON at exit
//
// Unknown options and bad values give a one-line error and exit status 2.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vl {

struct AppOptions {
  bool help = false;
  bool version = false;
  std::string dataDir;  // empty: the default folder
  bool headless = false;
  int fps = 60;
  std::optional<std::uint64_t> seed;
  int width = 1280;
  int height = 720;
  std::string scene;  // empty: "home"
  std::string script;
  std::optional<int> frames;
  std::string screenshot;
  std::string stats;
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // one line; empty when the arguments were fine
};

// `args` excludes the program name.
ParsedOptions parseOptions(std::span<const std::string_view> args);
const char* optionsHelp();
// "vorlanto X.Y.Z", the build's version.
const char* versionLine();

}  // namespace vl
