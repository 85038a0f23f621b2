#pragma once
// A sound: 16-bit samples read from content/sounds/NAME.wav (wav_samples.h: the forms read).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/core/status.h"

namespace kestrel {

class AudioClip {
public:
    // Reads a RIFF/WAVE file of integer (8 to 32-bit) or float samples, converted to 16-bit; the
    // status names the file and the fault (a compressed form names the form).
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string name,
                                                 Status& status);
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
