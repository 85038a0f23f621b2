#pragma once
#ifndef KESTREL_BUILDING_PLATFORM_AUDIO
#error "wav_samples.h is private to its module: include platform/audio/audio_clip.h instead"
#endif
// The sample forms of WAV files that sound tools export, and their decoding to the 16-bit samples
// the game keeps: integer PCM of 8 (unsigned), 16, 24 and 32 bits and IEEE float of 32 and 64 bits,
// whether the format chunk says so plainly or through WAVE_FORMAT_EXTENSIBLE. Compressed forms
// (ADPCM, mu-law, A-law, GSM, MP3) are named and refused.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/status.h"

namespace kestrel {

struct WavSampleForm {
    bool isFloat = false;
    int bits = 16;  // per sample, as stored: 8, 16, 24 or 32 (integer); 32 or 64 (float)
};

// Reads the form from a format chunk's body (`size` bytes, at least 16). A form the game does not
// read gives a failure that names it ("samples in mu-law form are not read").
Status readWavSampleForm(const unsigned char* fmt, size_t size, WavSampleForm& form);

// The samples of a data chunk, interleaved as stored, as 16-bit; a frame cut off at the end is
// dropped. Float samples beyond -1..1 are clipped there.
std::vector<int16_t> decodeWavSamples(const WavSampleForm& form, const unsigned char* data,
                                      size_t size, int channels);

}  // namespace kestrel
