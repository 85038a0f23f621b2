/*
 * Turns RIFF/WAVE bytes into a 16-bit clip and lets scene fields load one by name. load() reads
 * the whole file into memory and hands it to parse(), which walks the chunks once, noting the
 * format and where the sample data lies, and compares them with each other only after the walk.
 * Samples are decoded once those checks pass. A refusal returns null with the reason in the
 * status, which the field loader passes on.
 */
#include "platform/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_system.h"
#include "platform/audio/wav_samples.h"
#include "platform/core/engine.h"
#include "platform/core/escape.h"

namespace kestrel {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {}

// Counts whole frames (one sample per channel): 88,200 stereo samples at 44,100 Hz are 44,100
// frames, so 1 second. The public constructor checks nothing, so a channel count or rate of zero
// or less gives 0 here rather than a division by zero.
float AudioClip::length() const {
    if (channels_ <= 0 || sampleRate_ <= 0) return 0;
    return float(samples_.size() / size_t(channels_)) / float(sampleRate_);
}

namespace {
uint32_t readU32(const unsigned char* p) {
    // Low byte first: 44 AC 00 00 in hex gives 44,100. The top byte is widened before its shift
    // because 128 or more moved up 24 bits does not fit a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t readU16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, std::string name,
                                                 Status& status) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        status = Status::failure(FailureKind::Unreadable, {path, 0, 0, {}}, "cannot read file");
        return nullptr;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return parse(bytes, path, std::move(name), status);
}

std::shared_ptr<const AudioClip> AudioClip::parse(std::string_view file, const std::string& label,
                                                  std::string name, Status& status) {
    auto fail = [&](const std::string& why) {
        status = Status::failure(FailureKind::Malformed, {label, 0, 0, {}}, why);
        return nullptr;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    const size_t size = file.size();
    // The length test comes first so that both comparisons stay inside the buffer.
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    bool haveFormat = false;
    int channels = 0, blockAlign = 0;
    WavSampleForm form;
    uint32_t sampleRate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at < size) {
        // A single byte after the last chunk is padding some writers leave; more, but less than
        // a chunk header, is a header cut off.
        if (size - at < 8) {
            if (size - at == 1) break;
            return fail("chunk header cut off at byte " + std::to_string(at));
        }
        const std::string chunk(file.substr(at, 4));
        const uint32_t chunkSize = readU32(bytes + at + 4);
        // At least 8 bytes remain at this point, so the subtraction cannot wrap, and a chunk that
        // passes has its whole body inside the buffer.
        if (chunkSize > size - at - 8)
            return fail("chunk \"" + chunk + "\" at byte " + std::to_string(at) +
                        " runs past the end of the file");
        const unsigned char* body = bytes + at + 8;
        if (chunk == "fmt ") {
            if (chunkSize < 16)
                return fail("format chunk of " + std::to_string(chunkSize) +
                            " bytes is cut short (16 needed)");
            if (Status read = readWavSampleForm(body, chunkSize, form); !read)
                return fail(read.message());
            haveFormat = true;
            channels = readU16(body + 2);
            sampleRate = readU32(body + 4);
            blockAlign = readU16(body + 12);
        } else if (chunk == "data") {
            // Only the position is noted, so the data may come before the format chunk; a later
            // data chunk replaces an earlier one.
            data = body;
            dataSize = chunkSize;
        }
        // An odd-sized chunk is followed by a pad byte that its size leaves out: a body of 5 bytes
        // advances 14. If the file ends without that byte, the position lands one past the end and
        // the loop still stops.
        at += 8 + size_t(chunkSize) + (chunkSize & 1);
    }
    if (!haveFormat) return fail("no format chunk");
    if (channels < 1 || channels > 8)
        return fail("has " + std::to_string(channels) + " channels (a sound has 1 to 8)");
    if (channels > 2)
        return fail("has " + std::to_string(channels) +
                    " channels; only mono and stereo sounds are supported");
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return fail("sample rate of " + std::to_string(sampleRate) + " Hz is outside " +
                    std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) +
                    " Hz");
    const int bits = form.bits;
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame.
    const int frameSize = channels * bits / 8;
    if (blockAlign != frameSize)
        return fail("block align of " + std::to_string(blockAlign) + " bytes does not match " +
                    std::to_string(channels) + " channels of " + std::to_string(bits) +
                    "-bit samples (" + std::to_string(frameSize) + " bytes)");
    if (!data) return fail("no data chunk");
    // With 4-byte frames, 10 bytes leave 2 over and are refused; an empty data chunk passes.
    if (dataSize % size_t(frameSize) != 0)
        return fail("data of " + std::to_string(dataSize) + " bytes is not a whole number of " +
                    std::to_string(frameSize) + "-byte frames");
    std::vector<int16_t> samples = decodeWavSamples(form, data, dataSize, channels);
    status = Status::success();
    return std::make_shared<AudioClip>(std::move(name), channels, int(sampleRate),
                                       std::move(samples));
}

const FieldType* FieldTraits<AudioClipRef>::type() {
    static const FieldType t{
        .kind = FieldKind::Asset,
        .typeName = "sound",
        .loadAsset = [](void* member, const std::string& name, Engine& engine) -> Status {
            Status status = Status::success();
            AudioClipRef clip = engine.subsystem<AudioSystem>().clip(name, status);
            // The field keeps its old value when the load fails.
            if (!clip) return status;
            *static_cast<AudioClipRef*>(member) = std::move(clip);
            return Status::success();
        },
        .missingAssetIsEmpty = true};
    return &t;
}

}  // namespace kestrel
