#pragma once
// A sound: 16-bit samples read from content/sounds/NAME.wav (wav_samples.h: the forms read).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/core/status.h"

namespace kestrel {

class AudioClip {
public:
    // Sample rates a file may give [Limits: 1,000..384,000 Hz]; anything else is a damaged header.
    static constexpr uint32_t kMinSampleRate = 1'000;
    static constexpr uint32_t kMaxSampleRate = 384'000;

    // Reads a RIFF/WAVE file of integer (8 to 32-bit) or float samples, mono or stereo, converted
    // to 16-bit; the status names the file and the fault (a compressed form names the form). A
    // header that contradicts itself (block align, half a frame of data, a chunk cut off) is
    // refused, not guessed at.
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string name,
                                                 Status& status);
    // The same from the file's bytes; `label` names the file in the status.
    static std::shared_ptr<const AudioClip> parse(std::string_view bytes, const std::string& label,
                                                  std::string name, Status& status);
    // A clip made in code (tests, generated tones).
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<int16_t>& samples() const { return samples_; }  // interleaved
    float length() const;                                             // seconds

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<int16_t> samples_;
};

// Scene fields that name a sound ("switch") hold one of these; null when none is set.
using AudioClipRef = std::shared_ptr<const AudioClip>;

template <>
struct FieldTraits<AudioClipRef> {
    static const FieldType* type();
};

}  // namespace kestrel
