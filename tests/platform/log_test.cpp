/*
 * Checks that Log files lines under their levels and keeps only the newest ones up to a limit,
 * counting those it drops. Searches and counts see only the lines still held.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(Log, MemoryKeepsTheNewestLinesAndCountsTheDropped) {
    Log log;
    log.setEcho(false);
    log.setLineLimit(3);
    for (int i = 1; i <= 7; ++i)
        log.write(i == 6 ? LogLevel::Error : LogLevel::Info, "line " + std::to_string(i));
    std::vector<std::string> texts;
    for (const LogLine& line : log.lines())
        texts.push_back(line.text);
    // Seven lines under a limit of 3 leave 5 to 7, so four were dropped.
    EXPECT_EQ(texts, (std::vector<std::string>{"line 5", "line 6", "line 7"}));
    EXPECT_EQ(log.droppedLines(), 4u);
    EXPECT_FALSE(log.contains("line 4"));
    EXPECT_TRUE(log.contains("line 6", LogLevel::Error));
    EXPECT_EQ(log.count(LogLevel::Info), 2u);

    // Raising the limit keeps order across the ring's seam; lowering it drops the oldest.
    log.setLineLimit(5);
    log.info("line 8");
    log.setLineLimit(2);
    texts.clear();
    for (const LogLine& line : log.lines())
        texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"line 7", "line 8"}));
    EXPECT_EQ(log.droppedLines(), 6u);

    // Clearing also resets the dropped count.
    log.clear();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(log.droppedLines(), 0u);
}

}  // namespace kestrel
