// A fault met every frame is said once: the first call writes, later ones build no text and write
// nothing, and a reset (the fault went away) lets its return be said again.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

using namespace kestrel;

TEST(LogOnce, SaysAFaultOnceUntilItIsReset) {
    Log log;
    log.setEcho(false);
    LogOnce once;
    int built = 0;
    auto text = [&] {
        ++built;
        return std::string("slider \"Volume\": value is not a number");
    };
    for (int frame = 0; frame < 3; ++frame)
        once.warning(log, text);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_EQ(built, 1) << "the text is built only when it is written";
    EXPECT_TRUE(once.said());

    once.reset();
    once.error(log, "the device has no voice left");
    once.error(log, "the device has no voice left");
    EXPECT_EQ(log.count(LogLevel::Error), 1u) << "said again after the fault went away, once";
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].text, "the device has no voice left");
}
