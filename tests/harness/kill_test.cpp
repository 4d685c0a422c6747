// The kill harness: runs the real game headless on a script that designs and
// saves (in the 3D studio, or in the 2D designer), ends it with SIGKILL at
// random moments and right after save taps, and after every kill checks the
// data folder (store_check.h) and that a restart shows what is stored: the
// 3D shop its count of designs, the 2D store its pictures.
//
//   vorlanto_kill_test --game BUILD/vorlanto --script tests/harness/kill_design.vls
//                      [--scene shop|ShoeDesign] [--kills N] [--seed S] [--jobs J] [--work DIR] [--slow F]
//
// --slow F stretches the time a design run or a restart may take before it
// counts as stuck: on a machine with many times more work than cores a
// healthy run can take minutes to reach its first save.
// The scene the design runs start in is "shop" (the 3D side) unless
// --scene names the 2D designer, "ShoeDesign" (kill_design2d.vls).
// Each job keeps killing the game on its own data folder, so the store grows
// to six designs and then rotates, as a player's does. Exits 0 when every
// check held; otherwise prints each problem with the kill that caused it.
// A long run by hand says how far it is every 25 kills (on stderr), and
// SIGINT or SIGTERM ends it early: the kills under way finish and are
// checked, no new one starts, and the summary covers what was done.
#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "harness/child_process.h"
#include "harness/command_line.h"
#include "harness/store_check.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vl::harness::Child;
using vl::harness::ChildEnd;
using vl::harness::ChildOptions;

namespace {

std::atomic<bool> gStop{false};
void requestStop(int) { gStop = true; }

struct Options {
  std::string game;
  std::vector<std::string> runWith;  // an emulator in front of the game
  std::string script;
  std::string scene = "shop";
  int kills = 20;
  std::uint64_t seed = 1;
  int jobs = 0;
  fs::path work = fs::temp_directory_path() / "vorlanto-kill";
  double slow = 1.0;
  std::chrono::milliseconds stretched(std::chrono::milliseconds limit) const {
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * slow));
  }
};

struct Totals {
  std::mutex mutex;
  int kills = 0, randomKills = 0, saveKills = 0, finishedRuns = 0;
  int integrityFailures = 0, partialRecords = 0, pngs = 0, badPngs = 0, failedRestarts = 0, countDrops = 0;
  int leftoverTemps = 0;
  std::vector<std::string> problems;
};

const std::vector<std::string> kGameEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                           // One render thread keeps each game small while many run.
                                           "LP_NUM_THREADS=0"};

int saveTaps(const std::string& script) {
  std::ifstream in(script);
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line == "dump") ++n;
  return n;
}

ChildOptions gameRun(const Options& o, const fs::path& data, std::vector<std::string> extra, const fs::path& log) {
  ChildOptions c;
  c.args = {o.game, "--headless", "--size", "640x360", "--data-dir", data.string()};
  c.args.insert(c.args.end(), extra.begin(), extra.end());
  c.runWith = o.runWith;
  c.extraEnv = kGameEnv;
  c.stderrFile = log;
  return c;
}

void lane(const Options& o, int laneIndex, std::atomic<int>& claimed, int saves, Totals& totals) {
  std::mt19937_64 rng(o.seed * 1000003u + static_cast<std::uint64_t>(laneIndex));
  const fs::path dir = o.work / ("lane-" + std::to_string(laneIndex));
  const fs::path data = dir / "data";
  fs::remove_all(dir);
  fs::create_directories(data);
  const bool side2d = o.scene != "shop";
  int lastCount = 0;
  // A run that ends before its kill gives its number back.
  for (int kill; !gStop && (kill = claimed.fetch_add(1)) < o.kills;) {
    const bool afterSave = rng() % 2 == 0;
    // One of the run's first three saves: the store carries over from kill to
    // kill, so every count is met without running the whole script each time.
    const int saveIndex = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::clamp(saves, 1, 3)));
    // Up to 2 ms after the save frame, where the writer thread is committing.
    const auto saveDelay = std::chrono::microseconds(rng() % 2 ? 0 : rng() % 2000);
    const auto randomDelay = std::chrono::milliseconds(100 + rng() % 12000);
    const std::string what = "kill " + std::to_string(kill + 1) + " (lane " + std::to_string(laneIndex) + ", " +
                             (afterSave ? "after save tap " + std::to_string(saveIndex)
                                        : "at " + std::to_string(randomDelay.count()) + " ms") + ")";

    Child game = Child::start(gameRun(o, data, {"--scene", o.scene, "--seed", std::to_string(rng() % 100000),
                                                "--script", o.script}, dir / "run.log"));
    bool killed = false;
    const auto start = std::chrono::steady_clock::now();
    int dumps = 0;
    for (;;) {
      const auto left = afterSave ? o.stretched(120000ms)
                                  : std::chrono::duration_cast<std::chrono::milliseconds>(
                                        start + randomDelay - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        game.kill();
        killed = true;
        break;
      }
      const auto line = game.readLine(left);
      if (!line) {
        if (game.outputClosed() || std::chrono::steady_clock::now() - start >= o.stretched(120000ms)) break;
        continue;  // a random moment's deadline comes round at the top
      }
      if (!line->empty() && (*line)[0] == '{' && ++dumps == saveIndex) {
        if (saveDelay.count()) std::this_thread::sleep_for(saveDelay);
        game.kill();
        killed = true;
        break;
      }
      if (line->rfind("line ", 0) == 0) {
        std::lock_guard lock(totals.mutex);
        totals.problems.push_back(what + ": the design script failed: " + *line);
      }
    }
    std::string problem;
    if (!killed) {
      const ChildEnd end = game.wait(o.stretched(60000ms));
      if (!end.exited || end.exitCode != 0)
        problem = what + ": the design run ended by itself with " + vl::harness::describe(end) + " (see " +
                  (dir / "run.log").string() + ")";
    }

    const vl::harness::FolderCheck check = vl::harness::checkDataFolder(data, dir / "check");
    std::vector<std::string> problems = check.problems;
    if (!problem.empty()) problems.push_back(problem);
    // The 3D count and the 2D ring's pictures only ever grow (the ring stays
    // full once it has gone round).
    const int count = side2d ? check.savedShoes : check.count;
    const bool dropped = count < lastCount;
    if (dropped)
      problems.push_back("the count fell from " + std::to_string(lastCount) + " to " + std::to_string(count));

    // A restart must reach the shop and show what is stored.
    bool restarted = false;
    if (check.ok()) {
      const fs::path restart = dir / "restart.vls";
      if (side2d) {
        // The 2D store lays out every picture in the folder; with none it
        // shows its empty shelf and no customer comes.
        // The pictures are read in background tasks the store starts in its
        // first frames.
        std::ofstream(restart) << "set-pref Rated 1\nframes 2\nwait-tasks\nframes 2\nexpect-scene Store\nexpect-active canvas/EmptyShoes "
                               << (count > 0 ? "false" : "true") << "\nexpect-active canvas/Walkway/Customer "
                               << (count > 0 ? "true" : "false") << "\n";
      } else {
        // The choice panel offers the rack once a design is stored.
        // Before the first save the count has never been written.
        // A kill before the design script's first frame leaves the greeting
        // unseen; the restart skips it, as that script does.
        std::ofstream(restart) << "set-pref isFirst 1\nset-pref Rated 1\nwait 6\nexpect-scene 1\nexpect-pref ModelNo "
                               << (check.count > 0 ? std::to_string(check.count) : std::string("absent"))
                               << "\nexpect-text Canvas/ShopPanels/Select/Message \""
                               << (check.count > 0 ? "Choose From ShowCase OR Design a new one!" : "Let's Start Making a new Shoe!")
                               << "\"\n";
      }
      Child again = Child::start(gameRun(o, data, {"--scene", side2d ? "Store" : "shop", "--script", restart.string()},
                                         dir / "restart.log"));
      std::string failure;
      while (auto line = again.readLine(o.stretched(60000ms)))
        if (line->rfind("line ", 0) == 0) failure = *line;
      const ChildEnd end = again.wait(o.stretched(60000ms));
      restarted = end.exited && end.exitCode == 0;
      if (!restarted)
        problems.push_back(std::string("the restart did not show the ") + (side2d ? "2D store" : "shop") + " with " +
                           std::to_string(count) + " designs: " + vl::harness::describe(end) +
                           (failure.empty() ? "" : ", " + failure));
    }
    lastCount = count;

    std::lock_guard lock(totals.mutex);
    if (killed) {
      ++totals.kills;
      ++(afterSave ? totals.saveKills : totals.randomKills);
    } else {
      ++totals.finishedRuns;
      claimed.fetch_sub(1);
    }
    totals.integrityFailures += check.integrityOk ? 0 : 1;
    totals.partialRecords += check.partialRecords;
    totals.pngs += check.pngs;
    totals.badPngs += check.badPngs;
    totals.leftoverTemps += check.leftoverTemps;
    totals.failedRestarts += (check.ok() && !restarted) ? 1 : 0;
    totals.countDrops += dropped ? 1 : 0;
    for (const std::string& p : problems) totals.problems.push_back(what + ": " + p);
    if (killed && totals.kills % 25 == 0)
      std::fprintf(stderr, "%d kills, %zu problems so far\n", totals.kills, totals.problems.size());
    if (!problems.empty()) {
      // Keep the folder as it was for a look, and start the lane afresh.
      const fs::path kept = o.work / ("failed-" + std::to_string(kill + 1));
      std::error_code ec;
      fs::rename(data, kept, ec);
      fs::create_directories(data);
      lastCount = 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  using vl::harness::readNumber;
  const char* usage =
      "vorlanto_kill_test --game GAME --script SCRIPT [--scene shop|ShoeDesign] [--kills N] [--seed S] [--jobs J] "
      "[--work DIR] [--slow F] [--run-with ARG]...";
  const bool parsed = vl::harness::parseFlags(
      argc, argv,
      {{"--game", [&](std::string_view v) { o.game = v; return true; }},
       {"--script", [&](std::string_view v) { o.script = v; return true; }},
       {"--scene", [&](std::string_view v) { o.scene = v; return v == "shop" || v == "ShoeDesign"; }},
       {"--kills", [&](std::string_view v) { return readNumber(v, o.kills); }},
       {"--seed", [&](std::string_view v) { return readNumber(v, o.seed); }},
       {"--jobs", [&](std::string_view v) { return readNumber(v, o.jobs); }},
       {"--work", [&](std::string_view v) { o.work = v; return true; }},
       {"--slow", [&](std::string_view v) { return readNumber(v, o.slow) && o.slow >= 1.0; }},
       {"--run-with", [&](std::string_view v) { o.runWith.emplace_back(v); return !v.empty(); }}},
      usage);
  if (!parsed || o.game.empty() || o.script.empty()) {
    if (parsed) std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
  }
  o.game = fs::absolute(o.game).string();
  o.script = fs::absolute(o.script).string();
  if (o.jobs <= 0) o.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  o.jobs = std::min(o.jobs, std::max(o.kills, 1));
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);

  const int saves = saveTaps(o.script);
  Totals totals;
  std::atomic<int> claimed{0};
  std::vector<std::thread> lanes;
  for (int l = 0; l < o.jobs; ++l) lanes.emplace_back(lane, std::cref(o), l, std::ref(claimed), saves, std::ref(totals));
  for (std::thread& t : lanes) t.join();

  for (const std::string& p : totals.problems) std::printf("FAIL %s\n", p.c_str());
  if (gStop) std::printf("stopped early by a signal, after %d of %d kills\n", totals.kills, o.kills);
  std::printf("kills: %d (%d at random moments, %d right after a save tap), runs that finished first: %d\n",
              totals.kills, totals.randomKills, totals.saveKills, totals.finishedRuns);
  std::printf("integrity failures: %d, partial records: %d, count drops: %d, failed restarts: %d, "
              "PNGs checked: %d, undecodable: %d, writes cut short (hidden temporary files): %d\n",
              totals.integrityFailures, totals.partialRecords, totals.countDrops, totals.failedRestarts, totals.pngs,
              totals.badPngs, totals.leftoverTemps);
  return totals.problems.empty() ? 0 : 1;
}
