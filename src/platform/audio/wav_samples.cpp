/*
 * Reads the sample form out of a WAV format chunk and turns sample data of that form into 16-bit
 * integers. decodeWavSamples() must get a form that readWavSampleForm() accepted: it doesn't check
 * the form again, and a bit count below 8 would have it divide by zero.
 */
#include "platform/audio/wav_samples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

namespace kestrel {

static_assert(std::endian::native == std::endian::little,
              "float samples are copied as stored: swap their bytes on a big-endian target");

namespace {

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// The tail every WAVE_FORMAT_EXTENSIBLE subformat GUID shares; its first two bytes are the tag.
constexpr unsigned char kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Joins the bytes low one first, so p needs no alignment: 0x34, 0x12 gives 0x1234.
uint16_t u16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// What a sound tool calls the forms we meet but do not read.
std::string formName(uint16_t tag) {
    switch (tag) {
        case 0x0002:
            return "Microsoft ADPCM";
        case 0x0006:
            return "A-law";
        case 0x0007:
            return "mu-law";
        case 0x0011:
            return "IMA ADPCM";
        case 0x0031:
            return "GSM 6.10";
        case 0x0050:
            return "MPEG";
        case 0x0055:
            return "MP3";
        default:
            return "format tag " + std::to_string(tag);
    }
}

// The clamp keeps the result within 16 bits: 0.5 gives 16384, while 1.5 gives 32767 and -1 gives
// -32767.
int16_t fromFloat(double value) {
    return int16_t(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
}

}  // namespace

Status readWavSampleForm(const unsigned char* fmt, size_t size, WavSampleForm& form) {
    // The caller must pass at least 16 bytes, since the tag and the bit count are read before size
    // is looked at.
    uint16_t tag = u16(fmt);
    const int bits = u16(fmt + 14);
    if (tag == kExtensible) {
        // cbSize (22), valid bits, channel mask, then the subformat GUID.
        if (size < 40 || u16(fmt + 16) < 22)
            return Status::failure("extensible format chunk is cut short");
        if (std::memcmp(fmt + 26, kSubformatTail, sizeof kSubformatTail) != 0)
            return Status::failure(
                "samples in an extensible form with an unknown subformat are "
                "not read");
        // From here on the inner tag is judged like a plain one, so extensible PCM and float take
        // the same path.
        tag = u16(fmt + 24);
    }
    if (tag != kPcm && tag != kFloat)
        return Status::failure("samples in " + formName(tag) + " form are not read");
    form.isFloat = tag == kFloat;
    form.bits = bits;
    const bool known = form.isFloat ? bits == 32 || bits == 64
                                    : bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!known)
        return Status::failure(std::to_string(bits) + "-bit " +
                               (form.isFloat ? "float" : "integer") + " samples are not read");
    return Status::success();
}

std::vector<int16_t> decodeWavSamples(const WavSampleForm& form, const unsigned char* data,
                                      size_t size, int channels) {
    const size_t bytes = size_t(form.bits / 8);
    const size_t frame = bytes * size_t(std::max(1, channels));
    // Only whole frames count: 11 bytes of 16-bit stereo hold 2 frames of 4 bytes, so 4 samples
    // come out and 3 bytes are dropped.
    std::vector<int16_t> samples(size / frame * frame / bytes);
    for (size_t i = 0; i < samples.size(); ++i) {
        const unsigned char* p = data + i * bytes;
        if (form.isFloat && bytes == 4) {
            float value;
            // Copied out because p may not be aligned for a float.
            std::memcpy(&value, p, 4);
            samples[i] = fromFloat(value);
        } else if (form.isFloat) {
            double value;
            std::memcpy(&value, p, 8);
            samples[i] = fromFloat(value);
        } else if (bytes == 1) {
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
            // 32512.
            samples[i] = int16_t((int(p[0]) - 128) * 256);
        } else {
            // The two most significant bytes of a little-endian integer of any width.
            samples[i] = int16_t(u16(p + bytes - 2));
        }
    }
    return samples;
}

}  // namespace kestrel
