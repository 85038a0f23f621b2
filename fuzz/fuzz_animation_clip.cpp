// Animation clips, content/animations/NAME.json.

#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/animation/animation_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label = "content/animations/fuzz.json";
    kestrel::Status status = kestrel::Status::success();
    auto clip =
        kestrel::AnimationClip::parse(kestrel::fuzz::asText(data, size), label, "fuzz", status);
    // No clip means a refusal, and status must then hold the reason.
    if (!clip) {
        kestrel::fuzz::checkErrorLine(status.message(), label);
        return 0;
    }
    // Written as a negated range so that a NaN length, for which both comparisons are false,
    // aborts too. Zero aborts; exactly kMaxLength passes.
    if (!(clip->length() > 0 && clip->length() <= kestrel::AnimationClip::kMaxLength)) {
        std::fprintf(stderr, "a clip of length %g was read\n", double(clip->length()));
        std::abort();
    }
    return 0;
}
