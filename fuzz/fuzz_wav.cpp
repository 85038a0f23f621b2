// Sound files, content/sounds/NAME.wav.

#include "fuzz/fuzz_support.h"
#include "platform/audio/audio_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label = "content/sounds/fuzz.wav";
    kestrel::Status status = kestrel::Status::success();
    auto clip = kestrel::AudioClip::parse(kestrel::fuzz::asText(data, size), label, "fuzz", status);
    // A null clip means a refusal, so status must then hold the reason; a parsed clip is dropped
    // without a look at its contents.
    if (!clip) kestrel::fuzz::checkErrorLine(status.message(), label);
    return 0;
}
