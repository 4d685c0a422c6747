#pragma once
// Starting the game as a child process, watching its output and ending it,
// for the kill and monkey harnesses. POSIX only; the harnesses are desktop
// tools, never part of the game.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vl::harness {

// How a child ended.
struct ChildEnd {
  bool exited = false;     // ran to its own exit
  int exitCode = -1;       // when exited
  int signal = 0;          // the signal that ended it, else 0
  bool timedOut = false;   // the harness ended it after the time limit
};

struct ChildOptions {
  std::vector<std::string> args;           // args[0] is the program
  // Put in front of args: an emulator and its options, for a game built for
  // another CPU (the program then runs as the emulator's child of one
  // process, so a kill still ends the game at once).
  std::vector<std::string> runWith;
  std::vector<std::string> extraEnv;       // "NAME=value", added to ours
  std::filesystem::path stdoutFile;        // empty: stdout goes to a pipe (see readLine)
  std::filesystem::path stderrFile;        // empty: /dev/null
};

class Child {
 public:
  // Starts the program; an invalid child (and a message on stderr) when the
  // start failed.
  static Child start(const ChildOptions& options);
  Child() = default;
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();  // a child still running is killed and reaped

  bool isValid() const { return pid_ > 0; }

  // The next line the child wrote on its stdout pipe, waiting at most
  // `limit`; nothing on time-out or at the end of its output.
  std::optional<std::string> readLine(std::chrono::milliseconds limit);
  // The child closed its stdout (it ended, or is ending).
  bool outputClosed() const { return closed_; }

  // SIGKILL and reap.
  ChildEnd kill();
  // Waits for the child's own end, killing it after `limit`.
  ChildEnd wait(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int out_ = -1;  // read end of the stdout pipe, when piped
  std::string buffered_;
  bool closed_ = false;
};

// A readable description: "exit 0", "signal 9", "timed out".
std::string describe(const ChildEnd& end);

}  // namespace vl::harness
