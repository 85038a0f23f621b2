#include "platform/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_system.h"
#include "platform/audio/wav_samples.h"
#include "platform/core/engine.h"

namespace kestrel {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {}

float AudioClip::length() const {
    if (channels_ <= 0 || sampleRate_ <= 0) return 0;
    return float(samples_.size() / size_t(channels_)) / float(sampleRate_);
}

namespace {
uint32_t readU32(const unsigned char* p) {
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
        status = Status::failure(path + ": cannot read file");
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    auto fail = [&](const std::string& why) {
        status = Status::failure(path + ": " + why);
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    int channels = 0, sampleRate = 0;
    WavSampleForm form;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = readU32(&bytes[at + 4]);
        if (size > bytes.size() - at - 8) return fail("chunk runs past the end of the file");
        const unsigned char* body = &bytes[at + 8];
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            if (Status s = readWavSampleForm(body, size, form); !s) return fail(s.message());
            channels = readU16(body + 2);
            sampleRate = int(readU32(body + 4));
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = body;
            dataSize = size;
        }
        at += 8 + size + (size & 1);
    }
    if (channels < 1 || channels > 2 || sampleRate <= 0)
        return fail("missing or unsupported format chunk");
    if (!data) return fail("no data chunk");
    std::vector<int16_t> samples = decodeWavSamples(form, data, dataSize, channels);
    status = Status::success();
    return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

const FieldType* FieldTraits<AudioClipRef>::type() {
    static const FieldType t{
        .kind = FieldKind::Asset,
        .typeName = "sound",
        .loadAsset = [](void* member, const std::string& name, Engine& engine) -> Status {
            Status status = Status::success();
            AudioClipRef clip = engine.subsystem<AudioSystem>().clip(name, status);
            if (!clip) return status;
            *static_cast<AudioClipRef*>(member) = std::move(clip);
            return Status::success();
        },
        .missingAssetIsEmpty = true};
    return &t;
}

}  // namespace kestrel
