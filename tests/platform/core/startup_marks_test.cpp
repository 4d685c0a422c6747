// Start-up marks: made from any thread, kept in order with each step's first
// moment, and written by --stats beside the first frame's own steps.
#include "platform/core/startup_marks.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/frame_stats.h"

namespace vl {
namespace {

TEST(StartupMarks, KeepEachStepsFirstMomentInOrderFromAnyThread) {
  clearStartupMarks();
  markStartup("window");
  std::thread([] { markStartup("preference store"); }).join();
  markStartup("window");  // a second mark changes nothing
  markStartup("renderer");
  const auto marks = startupMarks();
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].first, "window");
  EXPECT_EQ(marks[1].first, "preference store");
  EXPECT_EQ(marks[2].first, "renderer");
  EXPECT_LE(marks[0].second, marks[1].second);
  EXPECT_LE(marks[1].second, marks[2].second);

  FrameStats stats;
  FrameTimings first;
  first[FramePhase::start] = 2.5;
  first[FramePhase::render] = 9;
  stats.record(first, {.submission = 0, .glWait = 6}, 12);
  const std::string json = stats.json();
  EXPECT_NE(json.find("\"startup_marks_unix_s\": [[\"window\", "), std::string::npos) << json;
  EXPECT_NE(json.find("[\"preference store\", "), std::string::npos);
  EXPECT_NE(json.find("\"start\": 2.500"), std::string::npos) << "the first frame's steps";
  EXPECT_NE(json.find("\"render_submission\": 3.000"), std::string::npos) << "the render step without GL's wait";
  EXPECT_NE(json.find("\"gl_wait\": 6.000}"), std::string::npos);
  clearStartupMarks();
}

}  // namespace
}  // namespace vl
