// The cost of saving one stored 3D design (24 keys) with the preference
// store: what the frame thread pays (target: under 0.1 ms) and what the
// writer thread spends committing the batch.
#include "platform/os/log.h"
#include "platform/store/preference_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A design record: 12 colour texts, 4 part numbers and 8 other integers.
struct DesignKeys {
  std::vector<std::string> colors;
  std::vector<std::string> numbers;
  std::string colorText[2];

  DesignKeys() {
    for (int part = 0; part < 4; ++part) {
      for (int mesh = 0; mesh < 3; ++mesh) {
        colors.push_back("PartColor" + std::to_string(part) + std::to_string(mesh) + "/3");
      }
      numbers.push_back("Part" + std::to_string(part) + "/3");
    }
    for (int i = 0; i < 8; ++i) numbers.push_back("Extra" + std::to_string(i) + "/3");
    colorText[0] = "RGBA(0.694, 0.694, 0.694, 1.000)";
    colorText[1] = "RGBA(0.125, 0.500, 0.875, 1.000)";
  }

  // Every round writes new values, so no write is skipped as unchanged.
  void save(vl::PreferenceStore& prefs, int round) const {
    for (const std::string& key : colors) prefs.setString(key, colorText[round & 1]);
    for (const std::string& key : numbers) prefs.setInt(key, round);
    prefs.commitFrame();
  }
};

struct BenchFile {
  fs::path folder;
  BenchFile() {
    std::string pattern = (fs::temp_directory_path() / "vorlanto-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) folder = pattern;
    vl::log::setQuiet(true);
  }
  ~BenchFile() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path file() const { return folder / "prefs.db"; }
};

void BM_PreferenceSave_FrameThread(benchmark::State& state) {
  BenchFile bench;
  vl::PreferenceStore prefs = vl::PreferenceStore::open(bench.file());
  const DesignKeys keys;
  int round = 0;
  for (auto _ : state) {
    keys.save(prefs, ++round);
    // Keep the writer's queue short, as a game saving once in a while does.
    if (round % 32 == 0) {
      state.PauseTiming();
      prefs.flush();
      state.ResumeTiming();
    }
  }
  prefs.close();
  state.SetItemsProcessed(state.iterations() * 24);
}
BENCHMARK(BM_PreferenceSave_FrameThread)->Unit(benchmark::kMicrosecond);

void BM_PreferenceSave_WriterCommit(benchmark::State& state) {
  BenchFile bench;
  vl::PreferenceStore prefs = vl::PreferenceStore::open(bench.file());
  const DesignKeys keys;
  int round = 0;
  for (auto _ : state) {
    keys.save(prefs, ++round);
    prefs.flush();
    state.SetIterationTime(prefs.stats().lastCommitMs / 1000.0);
  }
  const vl::PreferenceStoreStats stats = prefs.stats();
  state.counters["max_ms"] = stats.maxCommitMs;
  state.counters["mean_ms"] = stats.commits > 0 ? stats.totalCommitMs / static_cast<double>(stats.commits) : 0;
  state.counters["keys"] = static_cast<double>(stats.lastCommitKeys);
  prefs.close();
}
BENCHMARK(BM_PreferenceSave_WriterCommit)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PreferenceRead_24Keys(benchmark::State& state) {
  vl::PreferenceStore prefs = vl::PreferenceStore::inMemory();
  const DesignKeys keys;
  keys.save(prefs, 1);
  for (auto _ : state) {
    for (const std::string& key : keys.colors) benchmark::DoNotOptimize(prefs.getString(key));
    for (const std::string& key : keys.numbers) benchmark::DoNotOptimize(prefs.getInt(key));
  }
}
BENCHMARK(BM_PreferenceRead_24Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
