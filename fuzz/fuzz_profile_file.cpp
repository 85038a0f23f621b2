// Profile files. The input is decoded as a whole file, and again as the payload of a file with a
// correct header, so that the fuzzer reaches the JSON reading without having to forge checksums.

#include "fuzz/fuzz_support.h"
#include "platform/profile/profile_format.h"

namespace {

void decode(std::string_view file) {
    std::vector<kestrel::ProfileEntry> entries;
    const kestrel::Status result = kestrel::decodeProfile(file, entries);
    // The problem follows the file's name in a log line ("profile.txt is truncated ...").
    if (!result) kestrel::fuzz::checkErrorLine(result.message(), "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = kestrel::fuzz::asText(data, size);
    decode(text);
    decode(kestrel::profileHeader(text) + '\n' + std::string(text));
    return 0;
}
