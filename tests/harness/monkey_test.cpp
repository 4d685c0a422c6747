// The monkey harness: random taps, drags and keys on the real game, headless,
// from every scene and at several screen sizes, each run an automation
// script generated from a seed. A run fails when the game crashes, hangs,
// exits non-zero or a sanitizer reports; the failing script is then shrunk
// by dropping events while it still fails, and the smallest one is printed.
//
//   vorlanto_monkey_test --game BUILD/vorlanto [--events N] [--seed S]
//                        [--per-run M] [--jobs J] [--work DIR] [--slow F]
//
// --slow multiplies the time a run may take before it counts as hung (use 4
// or more for a sanitizer build). Run R uses seed S + R, so any run can be
// replayed alone with --seed S+R --events M.
// SIGINT or SIGTERM ends a long run early: the runs under way finish and are
// judged, no new one starts, and the summary covers what was run.
#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "harness/child_process.h"
#include "harness/command_line.h"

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
  long events = 3000;
  std::uint64_t seed = 1;
  int perRun = 250;
  int jobs = 0;
  double slow = 1;
  fs::path work = fs::temp_directory_path() / "vorlanto-monkey";
};

struct Size {
  int w, h;
};
// Phones upright and sideways, a tablet, a desktop window, and odd ones.
constexpr Size kSizes[] = {{1280, 720}, {720, 1280}, {800, 480}, {1024, 768}, {2400, 1080}, {480, 854}, {333, 333}};
constexpr int kScenes = 7;  // build indices 0..6: home, shop, studio, 2D hub, 2D designer, 2D store, gallery

struct RunSetup {
  std::uint64_t seed;
  int scene;
  Size size;
};

RunSetup setupFor(std::uint64_t seed) {
  return {seed, static_cast<int>(seed % kScenes), kSizes[(seed / kScenes) % std::size(kSizes)]};
}

// One event is one or two script lines.
std::vector<std::string> makeEvents(const RunSetup& s, int count) {
  std::mt19937_64 rng(s.seed);
  auto coin = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto x = [&] { return std::to_string(coin(s.size.w)); };
  auto y = [&] { return std::to_string(coin(s.size.h)); };
  auto seconds = [&](int lowMs, int highMs) {
    char b[16];
    std::snprintf(b, sizeof b, "%.2f", (lowMs + coin(highMs - lowMs)) / 1000.0);
    return std::string(b);
  };
  static const char* const kKeys[] = {"space", "return", "a", "left", "right", "tab", "f1"};
  std::vector<std::string> events;
  for (int i = 0; i < count; ++i) {
    const int roll = coin(100);
    if (roll < 45) events.push_back("tap-px " + x() + " " + y());
    else if (roll < 65) events.push_back("drag-px " + x() + " " + y() + " " + x() + " " + y() + " " + seconds(30, 600));
    else if (roll < 73) events.push_back("key back");
    else if (roll < 77) events.push_back(std::string("key ") + kKeys[coin(std::size(kKeys))]);
    else if (roll < 79) events.push_back("hold back " + seconds(50, 500));
    else if (roll < 88) events.push_back("frames " + std::to_string(1 + coin(20)));
    else if (roll < 94) events.push_back("wait " + seconds(200, 1500));
    else events.push_back("fingers " + std::to_string(2 + coin(2)) + "\ntap-px " + x() + " " + y());
  }
  return events;
}

std::string scriptText(const RunSetup& s, const std::vector<std::string>& events) {
  std::ostringstream out;
  out << "# monkey: --seed " << s.seed << " --scene " << s.scene << " --size " << s.size.w << "x" << s.size.h << "\n";
  for (const std::string& e : events) out << e << "\n";
  return out.str();
}

struct Verdict {
  bool failed = false;
  std::string why;
};

Verdict runScript(const Options& o, const RunSetup& s, const std::vector<std::string>& events, const fs::path& dir) {
  fs::create_directories(dir);
  const fs::path script = dir / "run.vls", log = dir / "run.log", data = dir / "data";
  std::ofstream(script) << scriptText(s, events);
  fs::remove_all(data);
  ChildOptions c;
  c.args = {o.game, "--headless", "--size", std::to_string(s.size.w) + "x" + std::to_string(s.size.h), "--scene",
            std::to_string(s.scene), "--seed", std::to_string(s.seed), "--data-dir", data.string(), "--script",
            script.string()};
  c.runWith = o.runWith;
  c.extraEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=0",
                "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1", "ASAN_OPTIONS=detect_leaks=1"};
  c.stdoutFile = dir / "run.out";
  c.stderrFile = log;
  Child game = Child::start(c);
  // Generous: a loaded machine and a sanitizer build are both slow.
  const auto limit = std::chrono::milliseconds(static_cast<long>((120000 + 1500.0 * events.size()) * o.slow));
  const ChildEnd end = game.wait(limit);
  Verdict v;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("AddressSanitizer") != std::string::npos || line.find("LeakSanitizer") != std::string::npos ||
        line.find("runtime error:") != std::string::npos) {
      v.failed = true;
      v.why = line;
      break;
    }
  }
  if (!v.failed && !(end.exited && end.exitCode == 0)) {
    v.failed = true;
    v.why = vl::harness::describe(end);
  }
  if (v.failed) {
    std::ifstream out(dir / "run.out");
    for (std::string line; std::getline(out, line);)
      if (!line.empty()) v.why += " | " + line;
  }
  return v;
}

// Drops chunks of events, halving the chunk when none can go, while the run
// still fails; at most `budget` runs.
std::vector<std::string> shrink(const Options& o, const RunSetup& s, std::vector<std::string> events,
                                const fs::path& dir, int budget) {
  std::size_t chunk = std::max<std::size_t>(events.size() / 2, 1);
  while (budget > 0 && !events.empty()) {
    bool dropped = false;
    for (std::size_t at = 0; at < events.size() && budget > 0;) {
      std::vector<std::string> fewer(events.begin(), events.begin() + at);
      fewer.insert(fewer.end(), events.begin() + std::min(at + chunk, events.size()), events.end());
      --budget;
      if (runScript(o, s, fewer, dir).failed) {
        events = std::move(fewer);
        dropped = true;
      } else {
        at += chunk;
      }
    }
    if (!dropped) {
      if (chunk == 1) break;
      chunk = std::max<std::size_t>(chunk / 2, 1);
    }
  }
  return events;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  using vl::harness::readNumber;
  const char* usage = "vorlanto_monkey_test --game GAME [--events N] [--seed S] [--per-run M] [--jobs J] "
                      "[--work DIR] [--slow F] [--run-with ARG]...";
  const bool parsed = vl::harness::parseFlags(
      argc, argv,
      {{"--game", [&](std::string_view v) { o.game = v; return true; }},
       {"--events", [&](std::string_view v) { return readNumber(v, o.events); }},
       {"--seed", [&](std::string_view v) { return readNumber(v, o.seed); }},
       {"--per-run", [&](std::string_view v) { return readNumber(v, o.perRun) && o.perRun > 0; }},
       {"--jobs", [&](std::string_view v) { return readNumber(v, o.jobs); }},
       {"--slow", [&](std::string_view v) { return readNumber(v, o.slow) && o.slow >= 1; }},
       {"--work", [&](std::string_view v) { o.work = v; return true; }},
       {"--run-with", [&](std::string_view v) { o.runWith.emplace_back(v); return !v.empty(); }}},
      usage);
  if (!parsed || o.game.empty()) {
    if (parsed) std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
  }
  o.game = fs::absolute(o.game).string();
  if (o.jobs <= 0) o.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  fs::remove_all(o.work);

  const long runs = (o.events + o.perRun - 1) / o.perRun;
  std::atomic<long> next{0}, eventsRun{0}, runsDone{0};
  std::mutex mutex;
  std::vector<std::string> reports;
  auto worker = [&](int job) {
    for (long r; !gStop && (r = next.fetch_add(1)) < runs;) {
      const int count = static_cast<int>(std::min<long>(o.perRun, o.events - r * o.perRun));
      const RunSetup s = setupFor(o.seed + static_cast<std::uint64_t>(r));
      const std::vector<std::string> events = makeEvents(s, count);
      const fs::path dir = o.work / ("job-" + std::to_string(job));
      const Verdict v = runScript(o, s, events, dir);
      eventsRun += count;
      ++runsDone;
      if (!v.failed) continue;
      const fs::path failDir = o.work / ("failure-" + std::to_string(s.seed));
      // A hang is not shrunk: each try would wait out the whole time limit.
      const bool hung = v.why.rfind("timed out", 0) == 0;
      const std::vector<std::string> small = hung ? events : shrink(o, s, events, failDir, 80);
      const Verdict again = runScript(o, s, small, failDir);
      const std::string text = scriptText(s, small);
      std::ofstream(failDir / "minimal.vls") << text;
      std::lock_guard lock(mutex);
      reports.push_back("FAIL seed " + std::to_string(s.seed) + ": " + v.why + "\nsmallest failing script (" +
                        std::to_string(small.size()) + " of " + std::to_string(events.size()) + " events, " +
                        (failDir / "minimal.vls").string() + ", " + (again.failed ? again.why : "flaky") +
                        "):\n" + text);
    }
  };
  std::vector<std::thread> workers;
  for (int j = 0; j < o.jobs; ++j) workers.emplace_back(worker, j);
  for (std::thread& t : workers) t.join();

  for (const std::string& r : reports) std::printf("%s\n", r.c_str());
  if (gStop) std::printf("stopped early by a signal, after %ld of %ld runs\n", runsDone.load(), runs);
  std::printf("events: %ld in %ld runs from %d scenes at %zu sizes (seeds %llu..%llu), failing runs: %zu\n",
              eventsRun.load(), runsDone.load(), kScenes, std::size(kSizes), static_cast<unsigned long long>(o.seed),
              static_cast<unsigned long long>(o.seed + std::min(next.load(), runs) - 1), reports.size());
  return reports.empty() ? 0 : 1;
}
