// The WAV forms sound tools export are read to 16-bit samples; compressed and cut-off files are
// refused with a line naming the file and the form, and a scene whose sound is bad still loads.

#include <cstring>
#include <fstream>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

using namespace kestrel;

namespace {

// Assembles small WAV files byte by byte and checks what the loader makes of them. wavFile()
// builds the chunks with put16() and put32(), which write the low byte first as RIFF demands,
// around sample bytes given as literals or by floats() and doubles(). One test passes such files
// straight to AudioClip::load, another reaches the loader through a scene opened on a temporary
// content folder, and the last loads the sounds in the real content folder. Refusals are checked
// by the words in their message as well as by the null clip.
void put16(std::string& out, unsigned value) {
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}
// The low half goes first: 22050, or 0x5622, becomes the bytes 22 56 00 00.
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A RIFF/WAVE file of one format chunk and one data chunk. A `subformat` makes the format chunk
// WAVE_FORMAT_EXTENSIBLE with that subformat tag; `claimed` overstates the data size, as in a
// file cut off while it was copied.
std::string wavFile(unsigned tag, int bits, const std::string& data, int channels = 1,
                    unsigned subformat = 0, uint32_t claimed = 0) {
    std::string fmt;
    // A nonzero subformat takes the place of the tag here, so the extensible cases can pass 0 as
    // their tag.
    put16(fmt, subformat ? 0xFFFE : tag);
    put16(fmt, unsigned(channels));
    put32(fmt, 22050);
    // Bytes per second: 32-bit stereo gives 22050 * 2 * 32 / 8 = 176400.
    put32(fmt, uint32_t(22050 * channels * bits / 8));
    // Bytes per frame, in integer division: 24-bit mono gives 3, while 4-bit mono gives 0 and
    // 12-bit mono gives 1. Those last two widths occur only in cases that expect a refusal.
    put16(fmt, unsigned(channels * bits / 8));
    put16(fmt, unsigned(bits));
    if (subformat) {
        // The size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16
        // of subformat identifier make 22.
        put16(fmt, 22);
        put16(fmt, unsigned(bits));
        put32(fmt, channels == 1 ? 4 : 3);  // front centre; front left and right
        put16(fmt, subformat);
        // The subformat tag fills the first 2 bytes of the identifier and this fixed tail the
        // other 14. The length is spelled out because the text holds zero bytes, at which a plain
        // C string would end.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVEfmt ";
    put32(body, uint32_t(fmt.size()));
    body += fmt + "data";
    // Only the size field is overstated. The data itself and the RIFF size below stay true to the
    // bytes present.
    put32(body, claimed ? claimed : uint32_t(data.size()));
    body += data;
    std::string file = "RIFF";
    // Written last, because the size counts everything after this field and is known only when the
    // body is complete.
    put32(file, uint32_t(body.size()));
    return file + body;
}

// Copies the values in the machine's own byte order, which matches the file format on a
// little-endian machine.
std::string floats(std::initializer_list<float> values) {
    std::string out;
    for (float value : values)
        out.append(reinterpret_cast<const char*>(&value), sizeof value);
    return out;
}

std::string doubles(std::initializer_list<double> values) {
    std::string out;
    for (double value : values)
        out.append(reinterpret_cast<const char*>(&value), sizeof value);
    return out;
}

}  // namespace

TEST(WavForms, IntegerAndFloatFormsReadTo16BitAndCompressedOnesAreNamed) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<int16_t> samples;  // empty: refused
        const char* refusal;           // what the refusal names
    };
    // Three samples, low byte first. The explicit length keeps the zero bytes in the string.
    const std::string pcm24(
        "\x00\x00\x80"
        "\xff\xff\x7f"
        "\x00\x40\x00",
        9);
    // Integer forms keep their top 16 bits: 24-bit 0x004000 becomes 64, and 8-bit 0xff becomes
    // (255 - 128) * 256 = 32512. Floats are clipped, scaled by 32767 and rounded, so 0.5 gives
    // 16384 and -1 gives -32767, one short of the integer minimum.
    const Case cases[] = {
        {"8-bit unsigned", wavFile(1, 8, std::string("\x00\x80\xff", 3)), {-32768, 0, 32512}, ""},
        {"16-bit", wavFile(1, 16, std::string("\x00\x80\xff\x7f", 4)), {-32768, 32767}, ""},
        {"24-bit", wavFile(1, 24, pcm24), {-32768, 32767, 64}, ""},
        {"32-bit integer",
         wavFile(1, 32, std::string("\x00\x00\x00\x80\xff\xff\xff\x7f", 8)),
         {-32768, 32767},
         ""},
        {"32-bit float, clipped to -1..1",
         wavFile(3, 32, floats({-1, 0.5f, 2, -3})),
         {-32767, 16384, 32767, -32767},
         ""},
        {"64-bit float", wavFile(3, 64, doubles({0.25, -0.5})), {8192, -16384}, ""},
        {"extensible 24-bit", wavFile(0, 24, pcm24, 1, 1), {-32768, 32767, 64}, ""},
        {"extensible float stereo", wavFile(0, 32, floats({1, -1}), 2, 3), {32767, -32767}, ""},
        {"Microsoft ADPCM", wavFile(2, 4, std::string(8, '\0')), {}, "ADPCM"},
        {"mu-law", wavFile(7, 8, std::string(8, '\0')), {}, "mu-law"},
        {"A-law", wavFile(6, 8, std::string(8, '\0')), {}, "A-law"},
        {"GSM", wavFile(0x31, 0, std::string(65, '\0')), {}, "GSM 6.10"},
        {"extensible ADPCM", wavFile(0, 4, std::string(8, '\0'), 1, 2), {}, "ADPCM"},
        {"12-bit integer", wavFile(1, 12, std::string(8, '\0')), {}, "12-bit"},
        {"truncated", wavFile(1, 16, std::string(100, '\0'), 1, 0, 4000), {}, "past the end"},
    };
    TempFolder folder;
    const std::string path = folder.file("kestrel-form.wav");
    for (const Case& c : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it. Truncating keeps a longer earlier case from
        // leaving bytes behind.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
        Status status = Status::success();
        AudioClipRef clip = AudioClip::load(path, "form", status);
        if (c.samples.empty()) {
            EXPECT_EQ(clip, nullptr) << c.what;
            EXPECT_NE(status.message().find("kestrel-form.wav"), std::string::npos) << c.what;
            EXPECT_NE(status.message().find(c.refusal), std::string::npos)
                << c.what << ": " << status.message();
            // A refused case has no clip, so the sample checks below must not run.
            continue;
        }
        ASSERT_NE(clip, nullptr) << c.what << ": " << status.message();
        EXPECT_EQ(clip->samples(), c.samples) << c.what;
        EXPECT_EQ(clip->sampleRate(), 22050) << c.what;
    }
}

namespace {

// An engine on its own content folder, whose sounds/ holds the files a test writes.
class SoundFiles : public testing::Test {
protected:
    // Puts the folder, its sounds directory and a build.json with no scenes in place before the
    // engine is constructed on them.
    SoundFiles() {
        std::filesystem::create_directories(folder.path() + "/sounds");
        std::ofstream(folder.file("build.json")) << R"({"scenes": []})";
        EngineOptions options;
        options.echoLog = false;
        options.contentDir = folder.path();
        engine = std::make_unique<Engine>(options);
    }
    // Declared before the engine, so it is destroyed after it and the content folder outlives its
    // user.
    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(SoundFiles, ASceneWhoseSoundIsBadLoadsWithTheFieldEmptyAndOneLine) {
    std::ofstream(folder.file("sounds/ulaw.wav"), std::ios::binary)
        << wavFile(7, 8, std::string(64, '\0'));
    std::ofstream(folder.file("sounds/good.wav"), std::ios::binary)
        << wavFile(3, 32, floats({0.5f, -0.5f}));
    // One clip is in a refused form, one has no file and one is valid. The load as a whole must
    // succeed, with the first two fields null.
    Status opened = engine->openSceneText(R"({"objects": [
        {"name": "Gun", "components": [{"type": "AudioSource", "fields": {"clip": "ulaw"}}]},
        {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "gone"}}]},
        {"name": "Door", "components": [{"type": "AudioSource", "fields": {"clip": "good"}}]}]})",
                                          "armoury.json");
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_EQ(engine->find("Gun")->getComponent<AudioSource>()->clip, nullptr);
    EXPECT_EQ(engine->find("Radio")->getComponent<AudioSource>()->clip, nullptr);
    EXPECT_NE(engine->find("Door")->getComponent<AudioSource>()->clip, nullptr);
    std::vector<std::string> errors;
    for (const LogLine& line : engine->log().lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    // Asserted rather than expected, because the lines below index both entries. They come in the
    // order of the objects: Gun, then Radio.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("armoury.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/objects/0/"), std::string::npos) << "where: " << errors[0];
    EXPECT_NE(errors[0].find("ulaw.wav"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("mu-law"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("gone.wav"), std::string::npos) << errors[1];
}

TEST(ShippedSounds, EveryGeneratedSoundLoadsAndOnlyTheMusicIsStereo) {
    // These names must exist. The loop over the folder further down would not notice a missing
    // file, since it checks only what it finds.
    const char* const needed[] = {"shot_pistol", "shot_rifle", "shot_shotgun", "reload",
                                  "ready",       "empty",      "step1",        "step4",
                                  "walk_loop",   "run_loop",   "pain1",        "pain2",
                                  "explosion",   "click",      "music_loop",   "switch"};
    for (const char* name : needed)
        EXPECT_TRUE(
            std::filesystem::exists(std::string(KESTREL_CONTENT_DIR "/sounds/") + name + ".wav"))
            << name;
    for (const auto& file : std::filesystem::directory_iterator(KESTREL_CONTENT_DIR "/sounds")) {
        Status status = Status::success();
        AudioClipRef clip = AudioClip::load(file.path().string(), "shipped", status);
        ASSERT_TRUE(clip) << status.message();
        // stem() drops the folder and the extension, so this compares the bare name.
        const bool music = file.path().stem() == "music_loop";
        EXPECT_EQ(clip->channels(), music ? 2 : 1) << file.path() << ": positional sounds are mono";
        // The lower bound catches a clip that loads with next to no samples; the upper one allows
        // the music 10 seconds and other sounds 2.
        EXPECT_GT(clip->length(), 0.03f) << file.path();
        EXPECT_LT(clip->length(), music ? 10.0f : 2.0f) << file.path();
    }
}
