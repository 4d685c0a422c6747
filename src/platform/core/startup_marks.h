#pragma once
// Start-up marks: the wall-clock moments the steps before the first frame
// ended (window, GL context, services, the first scene's build...), so a
// launcher that knows when it started the game can tell where the time to
// the first picture went. `--stats` writes them ("startup_marks_unix_s", in
// the order they were made) beside the first frame's end.
//
// Cheap enough to leave in: one clock read and a short list. Any thread (a
// worker may mark the end of a job it runs for the first frame).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vl {

// Marks the end of `step` now; a step marked again keeps its first moment.
void markStartup(std::string_view step);
// Every mark so far: (step, wall-clock seconds since the epoch).
std::vector<std::pair<std::string, double>> startupMarks();
// Forgets the marks (tests).
void clearStartupMarks();

}  // namespace vl
