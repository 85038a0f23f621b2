// The scene list, content/build.json.

#include "fuzz/fuzz_support.h"
#include "platform/core/scene_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label = "content/build.json";
    // A new list each time keeps one input's entries out of the next, so a crash can be replayed
    // from its single input.
    kestrel::SceneList list;
    const kestrel::Status status = list.loadText(kestrel::fuzz::asText(data, size), label);
    if (!status) kestrel::fuzz::checkErrorLine(status.message(), label);
    return 0;
}
