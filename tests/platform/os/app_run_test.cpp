// The real game binary, run the way scripts and benchmarks run it: its help,
// its answers to bad command lines, and the --stats file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "platform/gfx/image.h"
#include "platform/support/scratch_folder.h"

namespace {

using vl::test::ScratchFolder;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lines of stderr that are not the debug log's tagged lines.
std::vector<std::string> messages(const std::string& err) {
  std::vector<std::string> out;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    const bool logLine = line.rfind("debug ", 0) == 0 || line.rfind("info  ", 0) == 0 ||
                         line.rfind("warn  ", 0) == 0 || line.rfind("error ", 0) == 0;
    if (!logLine && !line.empty()) out.push_back(line);
  }
  return out;
}

class AppRun : public ::testing::Test {
 protected:
  Outcome run(const std::string& args, const std::string& prefix = "") {
    const auto out = folder / "out.txt", err = folder / "err.txt";
    const std::string cmd = prefix + VORLANTO_RUN_PREFIX + "\"" + VORLANTO_EXECUTABLE + "\" " + args + " >\"" + out.string() +
                            "\" 2>\"" + err.string() + "\"";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }
  // The same with one variable of the environment removed.
  Outcome runWithout(const char* variable, const std::string& args, const std::string& settings = "") {
    return run(args, std::string("env -u ") + variable + " " + settings);
  }
  std::string dataDir() { return "--data-dir \"" + (folder / "data").string() + "\""; }
  // A headless run with `args` and its --stats file, parsed; discarded JSON
  // (with a test failure) when the run or the file went wrong.
  nlohmann::json statsOf(const std::string& args) {
    const auto file = folder / "stats.json";
    const Outcome r = run("--headless " + args + " " + dataDir() + " --stats \"" + file.string() + "\"");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto stats = nlohmann::json::parse(slurp(file), nullptr, false);
    EXPECT_FALSE(stats.is_discarded()) << slurp(file);
    return r.status == 0 ? stats : nlohmann::json(nlohmann::json::value_t::discarded);
  }
  // A headless run of the script `text`, written to the scratch folder as `name`.
  Outcome runScript(const std::string& name, const std::string& text, const std::string& prefix = "") {
    std::ofstream(folder / name) << text;
    return run("--headless " + dataDir() + " --script \"" + (folder / name).string() + "\"", prefix);
  }
  // A failed run that says why in one line holding `fragment`.
  static void expectOneLine(const Outcome& r, int status, const std::string& fragment) {
    EXPECT_EQ(r.status, status) << r.err;
    const auto lines = messages(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(fragment), std::string::npos) << lines[0];
  }
  ScratchFolder folder;
};

TEST_F(AppRun, HelpListsEveryOption) {
  const Outcome r = run("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--data-dir DIR", "--headless", "--fps N", "--seed N", "--size WxH", "--scene NAME|INDEX",
                             "--script FILE", "--screenshot FILE", "--stats FILE"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option << " is missing from:\n" << r.out;
}

TEST_F(AppRun, BadCommandLinesGetOneLineAndStatusTwo) {
  // One byte over the 4 MiB a script may hold (a comment runs to the line's end).
  const std::filesystem::path huge = folder / "huge.vls";
  std::ofstream(huge) << std::string((4u << 20) + 1, '#');
  const std::vector<std::string> bad = {
      "--bogus", "--fps 0", "--size 1280", "--frames", "--headless --scene nowhere", "--headless --scene 99",
      // A script that never ends, one too long and a folder in a script's place.
      "--headless --script /dev/zero", "--headless --script \"" + huge.string() + "\"",
      "--headless --script \"" + folder.path().string() + "\"",
  };
  for (const std::string& args : bad) {
    const Outcome r = run(args + " " + dataDir());
    EXPECT_EQ(r.status, 2) << args;
    const auto lines = messages(r.err);
    ASSERT_EQ(lines.size(), 1u) << args << ":\n" << r.err;
    EXPECT_EQ(lines[0].rfind("vorlanto: ", 0), 0u) << lines[0];
  }
}

// The script is read in blocks: a command far past the first one is still
// run (it fails here, so a script cut short would pass).
TEST_F(AppRun, AScriptIsReadToItsLastLine) {
  std::string text;
  while (text.size() < 100000) text += "# a comment line that only pads the script to many blocks\n";
  const Outcome r = runScript("long.vls", text + "expect-pref LastLineProbe 7\n");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE((r.out + r.err).find("LastLineProbe"), std::string::npos) << r.out << r.err;
}

TEST_F(AppRun, WindowedWithoutADisplaySaysSoAndExitsOne) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
  // With and without a runtime folder: the window system's own complaint
  // about a missing one never reaches the terminal.
  std::filesystem::create_directories(folder / "run");
  for (const std::string runtime : {"XDG_RUNTIME_DIR=\"" + (folder / "run").string() + "\" ", std::string("-u XDG_RUNTIME_DIR ")}) {
    const Outcome windowed = runWithout("SDL_VIDEODRIVER", "--frames 1 " + dataDir(), runtime);
    EXPECT_EQ(windowed.status, 1) << runtime;
    ASSERT_EQ(std::count(windowed.err.begin(), windowed.err.end(), '\n'), 1) << runtime << windowed.err;
    EXPECT_EQ(windowed.err.rfind("vorlanto: cannot open a display", 0), 0u) << windowed.err;
    EXPECT_EQ(windowed.err.find("to play"), std::string::npos) << windowed.err;
  }
}

// Closing the window (or a session ending the game: SDL turns SIGTERM into
// the same quit) saves what the game wrote and exits without a fault.
TEST_F(AppRun, QuitMidRunKeepsWhatWasSaved) {
  // The picture marks the frame after the write; the signal comes once it is
  // there (however long a busy machine takes to start the game).
  const std::string shot = (folder / "written.png").string();
  std::ofstream(folder / "write.vls") << "set-pref ClosingProbe 7\nscreenshot \"" << shot << "\"\nwait 3600\n";
  std::ofstream(folder / "read.vls") << "expect-pref ClosingProbe 7\n";
  const std::string game = std::string(VORLANTO_RUN_PREFIX) + "\"" + VORLANTO_EXECUTABLE + "\" --headless " + dataDir();
  const std::string cmd = game + " --script \"" + (folder / "write.vls").string() + "\" >/dev/null 2>&1 & pid=$!; " +
                          "for i in $(seq 600); do [ -e \"" + shot + "\" ] && break; sleep 0.1; done; " +
                          "kill -TERM $pid; wait $pid; echo $? >\"" + (folder / "status.txt").string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(slurp(folder / "status.txt"), "1\n") << "ended before its script did, and said so, but did not crash";
  const Outcome reread = run("--headless " + dataDir() + " --script \"" + (folder / "read.vls").string() + "\"");
  EXPECT_EQ(reread.status, 0) << reread.out;
}

// A stats file that cannot be written is a failed run, said in one line.
TEST_F(AppRun, StatsOnAFullDiskExitsOne) {
  expectOneLine(run("--headless --frames 3 " + dataDir() + " --stats /dev/full"), 1, "/dev/full");
}

// A disk that takes no more writes (here a file size limit, which holds for
// root too): values changed and never saved make the run fail, in one line.
TEST_F(AppRun, ChangesLostAtCloseExitOne) {
  ASSERT_EQ(runScript("write.vls", "set-pref Small 1\n").status, 0);
  // The value is larger than the limit, so its commit can never reach the log.
  const std::string big = "set-pref Big \"" + std::string(200'000, 'x') + "\"\nwait 2\n";
  expectOneLine(runScript("big.vls", big, "trap '' XFSZ; prlimit --fsize=65536 "), 1, "could not be saved");
}

// A store damaged between two runs comes back from its last good copy, and
// the player is told on whichever scene the game opens, and still after a
// scene load in the middle of the notice.
TEST_F(AppRun, ADamagedStoreComesBackAndThePlayerIsToldOnAnyScene) {
  struct Case {
    const char* where;
    const char* args;
    const char* before;  // script lines before the notice is read
  };
  const Case cases[] = {
      {"home", "", "wait 1.5\n"},
      {"studio", "--scene 2", "wait 1.5\n"},
      {"2D store", "--scene 5", "wait 1.5\n"},
      {"2D designer, then home", "--scene 4", "wait 0.5\nhold back 0.3\nwait 0.5\nexpect-scene 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::filesystem::remove_all(folder / "data");
    ASSERT_EQ(runScript("write.vls", "set-pref Probe 5\n").status, 0);
    std::ofstream(folder / "data" / "preferences.db", std::ios::binary) << std::string(9000, '\x5a');
    std::ofstream(folder / "read.vls") << c.before
                                       << "expect-text Notices/StoreNotice \"Your designs were restored after damage.\"\n"
                                          "expect-pref Probe 5\n";
    const Outcome r = run(std::string("--headless ") + c.args + " " + dataDir() + " --script \"" +
                          (folder / "read.vls").string() + "\"");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
  }
}

// A square window shows the game letterboxed: the picture keeps the
// window's size, with black bars above and below the 16:9 game area.
TEST_F(AppRun, ScreenshotOfASquareWindowIsLetterboxed) {
  const auto file = folder / "square.png";
  const Outcome r = run("--headless --frames 5 --size 600x600 " + dataDir() + " --screenshot \"" + file.string() + "\"");
  ASSERT_EQ(r.status, 0) << r.err;
  const vl::gfx::Image shot = vl::gfx::loadImage(file.string());
  ASSERT_EQ(shot.width, 600);
  ASSERT_EQ(shot.height, 600);
  const int barHeight = (600 - 338) / 2;  // 600 x 337.5 is the game's area
  int lit = 0;
  for (int x = 0; x < 600; x += 7) {
    EXPECT_EQ(shot.pixel(x, barHeight / 2), (vl::gfx::Rgba8{0, 0, 0, 255})) << "top bar at " << x;
    EXPECT_EQ(shot.pixel(x, 600 - barHeight / 2), (vl::gfx::Rgba8{0, 0, 0, 255})) << "bottom bar at " << x;
    const vl::gfx::Rgba8 c = shot.pixel(x, 300);
    lit += c.r + c.g + c.b > 0;
  }
  EXPECT_GT(lit, 0) << "the game shows in the middle";
}

TEST_F(AppRun, StatsFileHoldsEveryPhaseAndPeakMemory) {
  const auto stats = statsOf("--frames 30");
  ASSERT_FALSE(stats.is_discarded());
  EXPECT_EQ(stats["frames"], 30);
  const char* steps[] = {"input",     "physics",  "task_completions", "start",     "update",
                         "routines",  "delayed_calls", "tweens",      "animation", "late_update",
                         "render_submission", "end_of_frame", "destruction", "scene_load", "commit"};
  auto expectSummary = [](const nlohmann::json& p) {
    const double median = p["median_ms"], p99 = p["p99_ms"], max = p["max_ms"];
    EXPECT_GE(median, 0);
    EXPECT_LE(median, p99);
    EXPECT_LE(p99, max);
  };
  double maxOfSteps = 0;
  for (const char* phase : steps) {
    SCOPED_TRACE(phase);
    ASSERT_TRUE(stats.contains(phase));
    expectSummary(stats[phase]);
    maxOfSteps = std::max(maxOfSteps, double(stats[phase]["max_ms"]));
  }
  for (const char* phase : {"gl_wait", "frame", "own_share"}) {
    SCOPED_TRACE(phase);
    ASSERT_TRUE(stats.contains(phase));
    expectSummary(stats[phase]);
  }
  EXPECT_GT(double(stats["frame"]["max_ms"]), 0) << "frames take time";
  EXPECT_LE(double(stats["gl_wait"]["median_ms"]), double(stats["frame"]["max_ms"]));
  EXPECT_GT(double(stats["peak_resident_bytes"]), 1e6);
  // The run's only scene has its own figure, within the run's peak.
  const auto& byScene = stats["peak_resident_by_scene"];
  ASSERT_EQ(byScene.size(), 1u) << byScene.dump();
  EXPECT_GT(double(byScene["home"]), 1e6);
  EXPECT_LE(double(byScene["home"]), double(stats["peak_resident_bytes"]));

  // Our share is every step but GL's wait: never less than its heaviest step,
  // never more than the whole frame.
  const auto& own = stats["own_share"];
  EXPECT_GE(double(own["max_ms"]) + 1e-3, maxOfSteps);
  EXPECT_LE(double(own["max_ms"]), double(stats["frame"]["max_ms"]) + 1e-3);
  ASSERT_TRUE(own["worst_frame"].is_number_integer());
  EXPECT_LT(int(own["worst_frame"]), 30);
  EXPECT_NE(std::find(std::begin(steps), std::end(steps), std::string(own["worst_phase"])), std::end(steps))
      << own["worst_phase"];
  const auto& worst = stats["worst_frames"];
  ASSERT_TRUE(worst.is_array());
  ASSERT_FALSE(worst.empty());
  EXPECT_EQ(worst[0]["frame"], own["worst_frame"]);
  EXPECT_NEAR(double(worst[0]["own_ms"]), double(own["max_ms"]), 1e-3);
  for (std::size_t i = 1; i < worst.size(); ++i)
    EXPECT_LE(double(worst[i]["own_ms"]), double(worst[i - 1]["own_ms"])) << "heaviest first";

  const Outcome unwritable = run("--headless --frames 2 " + dataDir() + " --stats \"" + (folder / "no/such/dir/s.json").string() + "\"");
  EXPECT_EQ(unwritable.status, 1) << "a stats file that cannot be written is a failure, not silence";
}

// Every headless frame is finished before the next begins, so a long run of
// the studio holds steady instead of queueing a megabyte or more a frame, and
// its pictures keep no CPU copy once uploaded (about 120 MiB here).
// What the run adds is measured against a floor taken the same way: the same
// scene, from a fresh data folder, after its first frame (it loads whole in
// it). Under the emulator of a cross build the process also holds the
// emulator, over 100 MiB of it; the floor holds it too, so the growth is the
// game's alone there, and the whole figure is checked natively only. The
// emulator draws 30 to 100 times slower, so its run is a quarter as long:
// that still shows a leak of 64 KiB a frame (natively 16 KiB) in the time a
// test may take on a busy machine.
TEST_F(AppRun, LongHeadlessStudioRunStaysSmall) {
  constexpr double kMiB = 1024.0 * 1024.0;
  const bool emulated = !std::string_view(VORLANTO_RUN_PREFIX).empty();
  const int frames = emulated ? 250 : 1000;
  const auto peakOf = [&](int frames) {
    std::filesystem::remove_all(folder / "data");
    const auto stats = statsOf("--scene studio --frames " + std::to_string(frames));
    EXPECT_FALSE(stats.is_discarded());
    if (stats.is_discarded()) return 0.0;
    EXPECT_EQ(stats["frames"], frames);
    return double(stats["peak_resident_bytes"]);
  };
  const double floor = peakOf(1), peak = peakOf(frames);
  ASSERT_GT(floor, 0);
  EXPECT_LT(peak - floor, 16 * kMiB) << "floor " << floor / kMiB << " MiB, after " << frames << " frames "
                                     << peak / kMiB << " MiB";
  if (!emulated) EXPECT_LT(peak, 160 * kMiB);
}

}  // namespace
