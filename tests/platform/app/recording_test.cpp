// A recording reads back exactly what was written: every number a frame can hold, down to the
// smallest a float has, and names with any bytes in them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/adsdk/ad_types.h"
#include "platform/app/recording.h"
#include "support/temp_folder.h"

using namespace kestrel;

// Writes one frame of awkward numbers to a file, reads it back and compares for equality, with no
// tolerance. A replay depends on this, because a rounded input could lead the game down another
// path.
TEST(Recording, ReadsBackEveryNumberAFrameCanHoldExactly) {
    TempFolder temp("kestrel-recording");
    const std::string path = temp.file("run.rec");
    Recording header;
    // The newline would split the header if the name were written to a line-based file as it is.
    header.scene = "a scene with spaces\nand a newline";
    header.contentHash = 0x0123456789abcdefull;
    RecordingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, header, error)) << error;

    // Both zeros, a fraction with no finite decimal form, values below the normal range and the
    // largest float: the places where printing and parsing numbers tends to lose something.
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
    // The pointer takes another path than the named motions, so it gets its own value below the
    // normal range.
    input.setPointer({true, 1e-40f, 719.5f, true});
    StateDigest digest;
    digest.gameTime = 1.0 / 3.0;
    digest.timeScale = 0;
    // The frame length and the digest's game time are doubles with no exact decimal form, so
    // digits enough only for a float would not bring them back.
    writer.writeFrame(1.0 / 60.0, input, digest, {{"Class.value", 5e-40f}});
    ASSERT_TRUE(writer.finish());

    std::optional<Recording> read = readRecording(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->scene, header.scene);
    EXPECT_EQ(read->contentHash, header.contentHash);
    // Must hold before frames[0] is referenced below.
    ASSERT_EQ(read->frames.size(), 1u);
    const RecordedFrame& frame = read->frames[0];
    EXPECT_EQ(frame.delta, 1.0 / 60.0);
    EXPECT_EQ(frame.digest.gameTime, 1.0 / 3.0);
    for (size_t i = 0; i < std::size(values); ++i) {
        const float back = frame.input.motion(Name("Motion " + std::to_string(i)));
        // 0.0f and -0.0f compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(back), std::signbit(values[i])) << i;
        EXPECT_EQ(back, values[i]) << i;
    }
    EXPECT_EQ(frame.input.pointer().x, 1e-40f);
    EXPECT_EQ(frame.input.pointer().y, 719.5f);
    ASSERT_EQ(frame.changedValues.size(), 1u);
    // std::get throws if the value came back as another type, so this checks the type as well as
    // the number.
    EXPECT_EQ(std::get<float>(frame.changedValues[0].value), 5e-40f);
}

// The ads' settings a recording keeps are spelt out in full, so they read back as the same
// settings whatever the defaults of the build that replays them.
TEST(Recording, KeepsTheAdsSettingsExactly) {
    // Each case has the option as given, the viewer passed beside it when formatting, and the full
    // text expected in the recording.
    struct Case {
        const char* given;
        AdViewer viewer;
        const char* kept;
    };
    // Units are normalised: 120ms becomes 0.12s and 33.3% becomes a share. That share needs all
    // its digits, because 0.333 would read back as a slightly different double.
    const Case cases[] = {
        {"off", AdViewer::Watch, "off"},
        {"on", AdViewer::Player,
         "fill=1,latency=0.5s,faults=none,viewer=player,video=15s,countdown=5s"},
        {"fill=33.3%,latency=120ms,faults=dup+late+thread+error", AdViewer::Watch,
         "fill=0.33299999999999996,latency=0.12s,faults=dup+late+thread+error,viewer=watch,video="
         "15s,"
         "countdown=5s"},
        {"viewer=skip,video=2.5s,countdown=0", AdViewer::Skip,
         "fill=1,latency=0.5s,faults=none,viewer=skip,video=2.5s,countdown=0s"},
    };
    TempFolder temp("kestrel-recording-ads");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::string error;
        const std::optional<AdsConfig> given = parseAdsOption(c.given, error);
        ASSERT_TRUE(given) << error;
        // The viewer is an argument of its own and is what gets written: "on" names none, yet its
        // kept text says viewer=player.
        const std::string kept = formatAdsOption(*given, c.viewer);
        EXPECT_EQ(kept, c.kept);
        const std::optional<AdsConfig> back = parseAdsOption(kept, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->enabled, given->enabled);
        // "off" spells out no other settings, so there is nothing further to compare and the case
        // ends here.
        if (!given->enabled) continue;
        EXPECT_EQ(back->fill, given->fill);
        EXPECT_EQ(back->latencySeconds, given->latencySeconds);
        EXPECT_EQ(back->duplicate, given->duplicate);
        EXPECT_EQ(back->late, given->late);
        EXPECT_EQ(back->foreignThread, given->foreignThread);
        EXPECT_EQ(back->errors, given->errors);
        // Compared with the viewer passed to the formatter, not with the one parsed from the given
        // text.
        EXPECT_EQ(back->viewer, c.viewer);
        EXPECT_EQ(back->videoSeconds, given->videoSeconds);
        EXPECT_EQ(back->countdownSeconds, given->countdownSeconds);

        // Through a file and back.
        Recording header;
        header.ads = kept;
        RecordingWriter writer;
        ASSERT_TRUE(writer.open(temp.file("ads.rec"), header, error)) << error;
        // Finished without a single frame: a recording that is only a header must still be
        // readable.
        ASSERT_TRUE(writer.finish());
        const std::optional<Recording> read = readRecording(temp.file("ads.rec"), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->ads, kept);
    }

    // Settings this build cannot read are named with their line; none at all is the defaults.
    Recording header;
    RecordingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(temp.file("plain.rec"), header, error)) << error;
    ASSERT_TRUE(writer.finish());
    std::optional<Recording> read = readRecording(temp.file("plain.rec"), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->ads, "");
    // The writer takes this text without complaint, and reading is what refuses it, since a share
    // of 2 is above the whole. The same writer is opened again after finish().
    header.ads = "fill=2";
    ASSERT_TRUE(writer.open(temp.file("bad.rec"), header, error)) << error;
    ASSERT_TRUE(writer.finish());
    read = readRecording(temp.file("bad.rec"), error);
    EXPECT_FALSE(read);
    // The error gives the file, the line within it and the parser's own reason, so a recording
    // that fails to load can be traced to the setting at fault.
    EXPECT_NE(error.find("bad.rec:7: ads: --ads fill=2: fill is a share"), std::string::npos)
        << error;
}
