#include "platform/core/log.h"

#include <gtest/gtest.h>

namespace kestrel {

TEST(Log, KeepsLinesWithTheirLevels) {
    Log log;
    log.setEcho(false);
    log.info("loaded");
    log.error("scene error: x.json");
    EXPECT_TRUE(log.contains("scene error", LogLevel::Error));
    EXPECT_FALSE(log.contains("scene error", LogLevel::Info));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace kestrel
