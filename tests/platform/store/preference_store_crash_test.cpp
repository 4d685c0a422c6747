// A process killed while it commits leaves every frame whole: all of a
// frame's keys or none of them.
//
// The writing process is this test program started again with an
// environment variable that turns it into the writer before any test runs
// (a fork without exec would copy whatever threads earlier tests left).
#include "platform/os/log.h"
#include "platform/store/preference_store.h"
#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vl {
namespace {

constexpr int kKeysPerFrame = 24;
constexpr int kReadyFrame = 20;
constexpr const char* kFileVariable = "VORLANTO_STORE_CRASH_FILE";
constexpr const char* kPipeVariable = "VORLANTO_STORE_CRASH_PIPE";

std::string keyOf(int k) { return "Frame" + std::to_string(k); }

// Writes frames until killed: 16 integer keys and 8 text keys, all holding
// the frame number. Says "ready" on the pipe once frame kReadyFrame is on disk.
[[noreturn]] void writeFramesUntilKilled(const char* file, int pipe) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  log::setQuiet(true);
  PreferenceStore prefs = PreferenceStore::open(file);
  for (int frame = 1; frame < 10'000'000; ++frame) {
    for (int k = 0; k < kKeysPerFrame; ++k) {
      if (k % 3 == 2) {
        prefs.setString(keyOf(k), std::to_string(frame));
      } else {
        prefs.setInt(keyOf(k), frame);
      }
    }
    prefs.commitFrame();
    // A few frames queue up between waits, as when the disk lags the game.
    if (frame % 4 == 0) prefs.flush();
    if (frame == kReadyFrame) {
      prefs.flush();
      [[maybe_unused]] const ssize_t n = ::write(pipe, "r", 1);
    }
  }
  ::_exit(0);
}

const bool kIsWriterProcess = [] {
  const char* file = std::getenv(kFileVariable);
  const char* pipe = std::getenv(kPipeVariable);
  if (file != nullptr && pipe != nullptr) writeFramesUntilKilled(file, std::atoi(pipe));
  return false;
}();

struct Writer {
  pid_t pid = -1;
  int ready = -1;  // read end of the pipe
};

Writer startWriter(const std::string& file) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back(std::string(kFileVariable) + "=" + file);
  env.push_back(std::string(kPipeVariable) + "=" + std::to_string(fds[1]));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Under an emulator the program cannot exec itself: the emulator starts it.
  std::vector<std::string> words;
  std::istringstream prefix(VORLANTO_RUN_PREFIX);
  for (std::string word; prefix >> word;) words.push_back(word);
  words.push_back(words.empty() ? "/proc/self/exe" : std::filesystem::read_symlink("/proc/self/exe").string());
  words.push_back("--gtest_filter=-*");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data());
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

TEST(PreferenceStoreCrash, AKilledWriterLeavesEveryFrameWhole) {
  test::ScratchFolder scratch;
  // Kills land at different moments of the commit cycle.
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string file = (scratch / ("prefs" + std::to_string(round) + ".db")).string();
    Writer writer = startWriter(file);
    ASSERT_GT(writer.pid, 0);

    pollfd ready{writer.ready, POLLIN, 0};
    char byte = 0;
    const bool started = ::poll(&ready, 1, 4000) == 1 && ::read(writer.ready, &byte, 1) == 1;
    std::this_thread::sleep_for(std::chrono::microseconds(700 * round + 150));
    ::kill(writer.pid, SIGKILL);
    int status = 0;
    ::waitpid(writer.pid, &status, 0);
    ::close(writer.ready);
    ASSERT_TRUE(started) << "the writer never reported frame " << kReadyFrame;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";

    PreferenceStore prefs = PreferenceStore::open(file);
    const int frame = prefs.getInt(keyOf(0));
    EXPECT_GE(frame, kReadyFrame) << "a flushed frame was lost";
    for (int k = 0; k < kKeysPerFrame; ++k) {
      const int value = k % 3 == 2 ? std::atoi(prefs.getString(keyOf(k)).c_str()) : prefs.getInt(keyOf(k));
      EXPECT_EQ(value, frame) << "key " << keyOf(k) << " is from another frame";
    }
  }
}

}  // namespace
}  // namespace vl
