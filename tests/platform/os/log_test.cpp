/*
 * Checks that a logged line can be looked up afterwards as "[tag] text", and that the setting
 * string passed to printedFrom() picks the lowest level printed, with information as the fallback
 * for "" and "1".
 */
#include "platform/os/log.h"

#include <gtest/gtest.h>

TEST(Log, KeepsRecentLinesWhileQuiet) {
  vl::log::clearRecent();
  vl::log::info("Store", "opened");
  EXPECT_TRUE(vl::log::contains("[Store] opened"));
  EXPECT_FALSE(vl::log::contains("[Store] closed"));
}

TEST(Log, PrintsInformationUpByDefaultAndDebugOnlyWhenAsked) {
  using vl::log::Level;
  EXPECT_EQ(vl::log::printedFrom(""), Level::info);
  EXPECT_EQ(vl::log::printedFrom("1"), Level::info);
  EXPECT_EQ(vl::log::printedFrom("debug"), Level::debug);
  vl::log::clearRecent();
  vl::log::debug("Audio", "mixer ready");
  EXPECT_TRUE(vl::log::contains("[Audio] mixer ready")) << "debug lines are kept even when not printed";
}
