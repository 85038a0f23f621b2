// Input timelines, the runner's --input files.

#include "fuzz/fuzz_support.h"
#include "platform/input/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string label = "input.json";
    // A new script for each input, so no timeline added by an earlier input can change what this
    // one does.
    kestrel::ScriptedInput script;
    const kestrel::Status result = script.addTimeline(kestrel::fuzz::asText(data, size), label);
    if (!result) kestrel::fuzz::checkErrorLine(result.message(), label);
    return 0;
}
