/*
 * Runs a program by fork and exec and follows it through its process id and, when stdout is piped,
 * the pipe's read end. Reading splits the pipe's bytes into lines, while waiting throws pending
 * output away, so lines that matter must be read first. Both ways of ending a child reap it and
 * clear the process id, after which further calls to them return an empty result.
 */
#include "harness/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace vl::harness {
namespace {

// Runs between fork and exec, so it must not allocate. A failed open comes back as -1 for the
// caller to check.
int openForChild(const std::filesystem::path& file, int flags) {
  const int fd = ::open(file.empty() ? "/dev/null" : file.c_str(), flags, 0644);
  return fd;
}

ChildEnd endFromStatus(int status) {
  ChildEnd end;
  if (WIFEXITED(status)) {
    end.exited = true;
    end.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

}  // namespace

Child Child::start(const ChildOptions& options) {
  int pipeFds[2] = {-1, -1};
  const bool piped = options.stdoutFile.empty();
  // Close-on-exec drops both pipe ends at exec, also in children that other threads start
  // meanwhile. The copy made by dup2 lacks the flag, so stdout itself stays open.
  if (piped && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "harness: pipe: %s\n", std::strerror(errno));
    return {};
  }
  // Built before the fork because allocating in the child could deadlock on a lock another thread
  // held. The list is complete before pointers into its strings are taken, as growth could move
  // them.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), options.extraEnv.begin(), options.extraEnv.end());
  std::vector<char*> argv, envp;
  for (const std::string& a : options.runWith) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) {
    std::fprintf(stderr, "harness: fork: %s\n", std::strerror(errno));
    return {};
  }
  // The child gets its own process group, so Ctrl-C in the terminal reaches only the harness. A
  // failed open or exec shows up later as exit code 127, not as an invalid child.
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    const int out = piped ? pipeFds[1] : openForChild(options.stdoutFile, O_WRONLY | O_CREAT | O_TRUNC);
    const int err = openForChild(options.stderrFile, O_WRONLY | O_CREAT | O_TRUNC);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::setpgid(0, 0);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  Child child;
  child.pid_ = pid;
  // While the parent held the write end, reading would never see the end of output.
  if (piped) {
    ::close(pipeFds[1]);
    child.out_ = pipeFds[0];
  }
  return child;
}

Child::Child(Child&& other) noexcept { *this = std::move(other); }

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    if (pid_ > 0) kill();
    if (out_ >= 0) ::close(out_);
    pid_ = other.pid_;
    out_ = other.out_;
    buffered_ = std::move(other.buffered_);
    closed_ = other.closed_;
    // Emptied so the moved-from object's destructor neither kills the child nor closes the pipe.
    other.pid_ = -1;
    other.out_ = -1;
  }
  return *this;
}

Child::~Child() {
  if (pid_ > 0) kill();
  if (out_ >= 0) ::close(out_);
}

std::optional<std::string> Child::readLine(std::chrono::milliseconds limit) {
  if (out_ < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Buffered lines go out first, without a poll, even once the limit has passed. A last piece
    // without a newline is never returned.
    const auto nl = buffered_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      return line;
    }
    // Recomputed each round, so a child trickling out partial lines cannot stretch the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[65536];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      closed_ = true;
      return std::nullopt;
    }
    buffered_.append(chunk, static_cast<std::size_t>(n));
  }
}

// A child that had already ended reports its own exit, not signal 9; until reaped, its process id
// cannot be reused.
ChildEnd Child::kill() {
  if (pid_ <= 0) return {};
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return endFromStatus(status);
}

ChildEnd Child::wait(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return {};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char sink[65536];
  for (;;) {
    // A piped child must not block on a full pipe while we wait for it.
    if (out_ >= 0) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 0) > 0 && ::read(out_, sink, sizeof sink) <= 0) {
        ::close(out_);
        out_ = -1;
      }
    }
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      return endFromStatus(status);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ChildEnd end = kill();
      end.timedOut = true;
      return end;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string describe(const ChildEnd& end) {
  // Checked first, because a timed-out child normally carries signal 9 as well.
  if (end.timedOut) return "timed out";
  if (end.exited) return "exit " + std::to_string(end.exitCode);
  if (end.signal) return "signal " + std::to_string(end.signal);
  return "not started";
}

}  // namespace vl::harness
