/*
 * Checks how a command line becomes options: parse() hands the arguments to parseOptions, and the
 * tests read the options or the error text it returns. An empty error means success, so the first
 * test checks that before it reads a value.
 */
#include "platform/os/app_options.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vl;

namespace {
ParsedOptions parse(std::vector<std::string_view> args) { return parseOptions(args); }
}  // namespace

TEST(AppOptions, ReadsEveryOption) {
  auto r = parse({"--headless", "--data-dir", "/tmp/d", "--fps", "30", "--seed", "7", "--size", "800x600", "--scene",
                  "Store", "--script", "s.vls", "--screenshot", "a.png", "--stats", "s.json", "--frames", "5"});
  ASSERT_EQ(r.error, "");
  const AppOptions& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.scene, "Store");
  EXPECT_EQ(o.script, "s.vls");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.stats, "s.json");
  EXPECT_EQ(o.frames, 5);
}

TEST(AppOptions, BadInputGivesOneLineErrors) {
  // One fault per line: an unknown option, a missing value, zero, no number, a size without its
  // height or with zero width, a negative seed, an empty folder.
  const std::vector<std::vector<std::string_view>> bad = {
      {"--bogus"}, {"--fps"}, {"--fps", "0"}, {"--fps", "fast"}, {"--size", "1280"}, {"--size", "0x720"},
      {"--seed", "-1"}, {"--frames", "0"}, {"--data-dir", ""},
  };
  for (const auto& args : bad) {
    auto r = parse(args);
    EXPECT_FALSE(r.error.empty()) << args[0];
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}
