// Reading WAV files: what is accepted, and a table of bad files each refused with one line.

#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/fixture_file.h"

namespace kestrel {
namespace {

// Builds small WAV files byte by byte and checks what AudioClip::parse makes of them. The integer
// writers feed chunk, which frames the format and data bodies, and riff puts the outer header
// around the result. A good file must give a clip of signed 16-bit samples. A bad one must give
// null and a status message that starts with the label passed in, and the exact text pins which
// check refused it.
const std::string kLabel = "content/sounds/x.wav";

// WAV integers are stored low byte first whatever the host's order, so 22050 (0x5622) is written
// as 22 56. Bits above the sixteenth are dropped.
void appendU16(std::string& out, uint32_t value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void appendU32(std::string& out, uint32_t value) {
    appendU16(out, value & 0xFFFF);
    appendU16(out, value >> 16);
}

// The size field counts the body alone, without the pad byte, so a 3-byte body is announced as 3
// but takes 4.
std::string chunk(const std::string& id, const std::string& body) {
    std::string out = id;
    appendU32(out, uint32_t(body.size()));
    out += body;
    if (body.size() % 2) out += '\0';
    return out;
}

struct Format {
    uint32_t tag = 1;
    uint32_t channels = 1;
    uint32_t rate = 22050;
    uint32_t bits = 16;
    uint32_t blockAlign = 0;  // 0: channels × bytes per sample, as a correct file has it
};

// The body is the 16 bytes of the plain integer format, which makes the whole chunk 24 bytes with
// its header.
std::string formatChunk(const Format& format) {
    std::string body;
    // A nonzero blockAlign wins, which lets a case contradict the other fields. The division is
    // whole: 12-bit mono gives 1.
    const uint32_t align =
        format.blockAlign ? format.blockAlign : format.channels * format.bits / 8;
    appendU16(body, format.tag);
    appendU16(body, format.channels);
    appendU32(body, format.rate);
    appendU32(body, format.rate * align);
    appendU16(body, align);
    appendU16(body, format.bits);
    return chunk("fmt ", body);
}

std::string riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The 4 stands for the "WAVE" tag, which the RIFF size covers; the 8 bytes before it are not
    // counted.
    appendU32(out, uint32_t(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

// With a 12-byte outer header and a 24-byte format chunk, the data chunk starts at byte 36 and its
// samples at 44. The offsets in the expected messages rest on this layout.
std::string wav(const Format& format, const std::string& data) {
    return riff(formatChunk(format) + chunk("data", data));
}

TEST(AudioClip, ReadsMonoAndStereoOf8And16Bits) {
    Status status = Status::success();
    // The length is given because the literal holds a zero byte, which would otherwise end the
    // string after one byte.
    auto stereo = AudioClip::parse(wav({.channels = 2}, std::string("\x01\x00\xff\xff", 4)), kLabel,
                                   "stereo", status);
    ASSERT_TRUE(stereo) << status.message();
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->samples(), (std::vector<int16_t>{1, -1}));
    // Four bytes are one stereo frame, so the length counts one frame over the rate, not two
    // samples.
    EXPECT_FLOAT_EQ(stereo->length(), 1.0f / 22050);

    // Chunks other than fmt and data are skipped, odd-sized ones with their pad byte.
    auto mono =
        AudioClip::parse(riff(chunk("LIST", "abc") + formatChunk({.rate = 8000, .bits = 8}) +
                              chunk("data", std::string("\x80\xff\x00", 3))),
                         kLabel, "mono", status);
    ASSERT_TRUE(mono) << status.message();
    // 8-bit samples are unsigned around 128: 0x80 becomes 0, 0xff becomes 127 and 0x00 becomes
    // -128, each then scaled to 16 bits.
    EXPECT_EQ(mono->samples(), (std::vector<int16_t>{0, 127 << 8, -128 << 8}));
    EXPECT_EQ(mono->sampleRate(), 8000);
}

struct BadWav {
    const char* name;
    std::string bytes;
    std::string error;  // after "content/sounds/x.wav: "
};

TEST(AudioClip, BadFilesAreRefusedWithOneLine) {
    // Four bytes make two mono frames or one stereo frame of 16 bits, so the cases that use them
    // are not refused for a partial frame.
    const std::string frame(4, '\0');
    const BadWav cases[] = {
        {"Empty", "", "not a RIFF/WAVE file"},
        {"NotRiff", "not a sound file", "not a RIFF/WAVE file"},
        {"NoChunks", riff(""), "no format chunk"},
        {"NoData", riff(formatChunk({})), "no data chunk"},
        {"MuLaw", wav({.tag = 7}, frame), "samples in mu-law form are not read"},
        {"FormatCutShort", riff(chunk("fmt ", std::string(14, '\x01')) + chunk("data", frame)),
         "format chunk of 14 bytes is cut short (16 needed)"},
        {"ChunkPastTheEnd", wav({}, frame).substr(0, 46),
         "chunk \"data\" at byte 36 runs past the end of the file"},
        {"ChunkHeaderCutOff", wav({}, frame) + "LIS", "chunk header cut off at byte 48"},
        {"NoChannels", wav({.channels = 0, .blockAlign = 2}, frame),
         "has 0 channels (a sound has 1 to 8)"},
        {"NineChannels", wav({.channels = 9}, std::string(18, '\0')),
         "has 9 channels (a sound has 1 to 8)"},
        {"SurroundChannels", wav({.channels = 6}, std::string(12, '\0')),
         "has 6 channels; only mono and stereo sounds are supported"},
        {"TwelveBits", wav({.bits = 12}, frame), "12-bit integer samples are not read"},
        {"RateTooLow", wav({.rate = 999}, frame),
         "sample rate of 999 Hz is outside 1000 to 384000 Hz"},
        {"RateTooHigh", wav({.rate = 384001}, frame),
         "sample rate of 384001 Hz is outside 1000 to 384000 Hz"},
        {"RateAbsurd", wav({.rate = 0xFFFFFFFF}, frame),
         "sample rate of 4294967295 Hz is outside 1000 to 384000 Hz"},
        {"BlockAlignWrong", wav({.channels = 2, .blockAlign = 2}, frame),
         "block align of 2 bytes does not match 2 channels of 16-bit samples (4 bytes)"},
        {"HalfAFrame", wav({.channels = 2}, std::string(6, '\0')),
         "data of 6 bytes is not a whole number of 4-byte frames"},
        {"FuzzHalfAFrame", fixtureFile("bad/wav/half-frame.wav"),
         "data of 6 bytes is not a whole number of 4-byte frames"},
        {"HalfASample", wav({}, std::string(3, '\0')),
         "data of 3 bytes is not a whole number of 2-byte frames"},
    };
    for (const BadWav& bad : cases) {
        // A fresh status for each file keeps the message of the previous case from satisfying this
        // one.
        Status status = Status::success();
        EXPECT_EQ(AudioClip::parse(bad.bytes, kLabel, "x", status), nullptr) << bad.name;
        EXPECT_EQ(status.message(), kLabel + ": " + bad.error) << bad.name;
    }
}

}  // namespace
}  // namespace kestrel
