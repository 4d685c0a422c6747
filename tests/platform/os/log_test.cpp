#include "platform/os/log.h"

#include <gtest/gtest.h>

TEST(Log, KeepsRecentLinesWhileQuiet) {
  vl::log::clearRecent();
  vl::log::info("Store", "opened");
  EXPECT_TRUE(vl::log::contains("[Store] opened"));
  EXPECT_FALSE(vl::log::contains("[Store] closed"));
}
