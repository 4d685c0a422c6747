#pragma once
// While one is alive, whatever writes to stderr goes nowhere.
//
// Outside libraries probing for hardware that is not there (ALSA looking for
// a sound card, Wayland for its runtime folder) print lines of their own; the
// game wraps those probes in a hush and reports the outcome in one line.
// Lines other threads log meanwhile are lost from the terminal (not from the
// log's memory), so a hush covers a probe and nothing longer.
namespace vl {

class StderrHush {
 public:
  StderrHush();
  ~StderrHush();
  StderrHush(const StderrHush&) = delete;
  StderrHush& operator=(const StderrHush&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace vl
