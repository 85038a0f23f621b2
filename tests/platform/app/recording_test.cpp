// A recording reads back exactly what was written: every number a frame can hold, down to the
// smallest a float has, and names with any bytes in them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/app/recording.h"
#include "support/temp_folder.h"

using namespace kestrel;

TEST(Recording, ReadsBackEveryNumberAFrameCanHoldExactly) {
    TempFolder temp("kestrel-recording");
    const std::string path = temp.file("run.rec");
    Recording header;
    header.scene = "a scene with spaces\nand a newline";
    header.contentHash = 0x0123456789abcdefull;
    RecordingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, header, error)) << error;

    const float values[] = {0.0f,
                            -0.0f,
                            1.0f / 3.0f,
                            -7.422674e-39f,  // below the normal range, as a mouse's last sliver
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -1.0f};
    RawInput input;
    for (size_t i = 0; i < std::size(values); ++i)
        input.addMotion(Name("Motion " + std::to_string(i)), values[i]);
    input.setPointer({true, 1e-40f, 719.5f, true});
    StateDigest digest;
    digest.gameTime = 1.0 / 3.0;
    digest.timeScale = 0;
    writer.writeFrame(1.0 / 60.0, input, digest, {{"Class.value", 5e-40f}});
    ASSERT_TRUE(writer.finish());

    std::optional<Recording> read = readRecording(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->scene, header.scene);
    EXPECT_EQ(read->contentHash, header.contentHash);
    ASSERT_EQ(read->frames.size(), 1u);
    const RecordedFrame& frame = read->frames[0];
    EXPECT_EQ(frame.delta, 1.0 / 60.0);
    EXPECT_EQ(frame.digest.gameTime, 1.0 / 3.0);
    for (size_t i = 0; i < std::size(values); ++i) {
        const float back = frame.input.motion(Name("Motion " + std::to_string(i)));
        EXPECT_EQ(std::signbit(back), std::signbit(values[i])) << i;
        EXPECT_EQ(back, values[i]) << i;
    }
    EXPECT_EQ(frame.input.pointer().x, 1e-40f);
    EXPECT_EQ(frame.input.pointer().y, 719.5f);
    ASSERT_EQ(frame.changedValues.size(), 1u);
    EXPECT_EQ(std::get<float>(frame.changedValues[0].value), 5e-40f);
}
